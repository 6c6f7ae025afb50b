#!/usr/bin/env bash
# The exit status and messages of `qp5300 run`, and that two runs give one trace.
set -u
qp5300=$1
example=$2
cd "$(mktemp -d)" && trap 'rm -rf "$PWD"' EXIT

check() {
  local status=$1 message=$2
  shift 2
  "$qp5300" "$@" >out 2>err
  local got=$?
  [ $got = "$status" ] && grep -qF -- "$message" out err && return
  echo "qp5300 $*: expected status $status and '$message', got $got:"
  cat err
  exit 1
}

script() { printf '%s\n' "$@" >test.scn; }

check 0 'qp5300 serve FILE' --help
check 2 "unexpected '--fast'" run test.scn --fast
check 2 'missing.scn: cannot be read' run missing.scn

script load 'wait soon'
check 2 "test.scn:2: expected time (a time such as 200ms), found 'soon'" run test.scn
script 'cases a b' '1' end
check 2 "test.scn:2: expected 2 values or 'end'" run test.scn

script load 'expect 30s mp 0 3A/00 *' 'expect 100ms mp 6 *'
check 1 "test.scn:3: expected 'mp 6 *' within 100 ms" run test.scn
script load 'expect 30s mp 0 3A/00 *' 'expect 2s..3s mp 0 3A/00 *'
check 1 'test.scn:3: expected' run test.scn
script 'cases id' 00 3A end load 'never 30s mp 0 $id/*'
check 1 'in the case: id 3A' run test.scn

"$qp5300" run --strict "$example" >first && "$qp5300" run "$example" >second && cmp first second
