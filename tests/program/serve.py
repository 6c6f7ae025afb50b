"""A separate process plays the MP over the named pipes of `qp5300 serve`."""

import os
import select
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time

RECORD = 336
PATIENCE = 120  # seconds


def command(message_id, sub, data):
    head = struct.pack("<BBHHBBBB", 0x7E, 0x80, 0, 10 + len(data), 27, 0, message_id, sub)
    return (head + data).ljust(RECORD, b"\0")


def await_report(reports, report_id):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        if select.select([reports], [], [], 1)[0]:
            record = os.read(reports, RECORD)
            assert len(record) == RECORD and record[:2] == b"\x7e\x80", record
            if record[8] == report_id:
                return record
    raise TimeoutError(f"no report {report_id:02X}")


def open_pipe(path, flags):
    deadline = time.monotonic() + PATIENCE
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.05)
    assert stat.S_IMODE(os.stat(path).st_mode) == 0o600
    return os.open(path, flags)


def play_mp(cabinet, folder):
    reports = open_pipe(f"{folder}/config_tx", os.O_RDONLY)
    commands = open_pipe(f"{folder}/config_rx", os.O_WRONLY)
    await_report(reports, 0x3A)

    # An MP that dies in the middle of a record does not spoil the next one's.
    os.write(commands, command(0x3C, 2, b"\0\0")[:100])
    os.close(commands)
    await_report(reports, 0x3A)
    await_report(reports, 0x3A)
    commands = open_pipe(f"{folder}/config_rx", os.O_WRONLY)

    os.write(commands, command(0x3C, 0, b"\0\0"))
    assert await_report(reports, 0x34)[11] == 28
    os.write(commands, command(0x06, 0, b"\0\0"))
    await_report(reports, 0x33)

    cabinet.stdin.write("nonsense\nslot 1 empty\n")
    cabinet.stdin.flush()
    await_report(reports, 0x37)


with tempfile.TemporaryDirectory() as root:
    with open(f"{root}/cabinet.scn", "w") as script:
        script.write("slot 1 slc16\nload\n")
    pipe = subprocess.PIPE
    arguments = [sys.argv[1], "serve", script.name, "--root", root]
    with subprocess.Popen(arguments, stdin=pipe, stdout=pipe, stderr=pipe, text=True) as process:
        try:
            play_mp(process, f"{root}/qp5300/sys/fifo/sp")
        finally:
            process.send_signal(signal.SIGTERM)
        trace, errors = process.communicate(timeout=PATIENCE)

assert process.returncode == 0, errors
assert "stdin:1: expected a command" in errors, errors
assert "module sp_app removed" in trace
