# make run     play the example on the optimised build
# make test    every scenario and test, under the sanitizers
# make soak    random traffic and faults for each of SEEDS, MINUTES long, under the sanitizers
# make soak-mends  each recovery of tests/soak/mends.txt taken out in turn, and the soak's SEEDS run on it
# make lint    formatting, include order and clang-tidy
# make arm     the modules for the board's processor, and the scenarios under qemu-arm
# make fuzz    each fuzz target for FUZZ_SECONDS: see docs/fuzzing.md
# make bench   speed, delays and size: see docs/performance.md

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 10
FUZZ_SEED ?= 1

BUILD_PACKAGES := g++ cmake ninja-build ccache python3 libboost-context-dev libgtest-dev libgmock-dev \
                  libpri-dev tshark

build = cmake --preset $(1) --no-warn-unused-cli >/dev/null && cmake --build build/$(1) -j $(JOBS) $(addprefix --target ,$(2))
check = ctest --test-dir build/$(1) -j $(JOBS) --output-on-failure --no-tests=error

.PHONY: run test soak soak-mends lint arm fuzz bench clean packages

run: packages
	@$(call build,host,qp5300)
	build/host/qp5300 run examples/a_day.scn

test: packages
	@$(call build,sanitized)
	$(call check,sanitized)

SEEDS ?= 100-199
MINUTES ?= 15

soak: packages
	@$(call build,sanitized,soak)
	seq $(firstword $(subst -, ,$(SEEDS))) $(lastword $(subst -, ,$(SEEDS))) | \
	  xargs -P $(JOBS) -I SEED build/sanitized/soak run SEED $(MINUTES)

# Each mend that no seed catches runs them all. See docs/soak.md.
soak-mends: packages
	tools/soak-mends $(SEEDS) $(MINUTES) $(JOBS)

lint: packages
	@tools/need-packages clang-format clang-tidy
	tools/format --check
	tools/check-layers
	tools/lint

arm: packages
	@tools/need-packages g++-arm-linux-gnueabi qemu-user
	@$(call build,arm)
	tools/check-modules build/arm
	$(call check,arm)

fuzz: packages
	@tools/need-packages clang libclang-rt-14-dev llvm-14
	@$(call build,fuzz,fuzzer)
	tools/fuzz $(FUZZ_SECONDS) $(FUZZ_SEED) $(JOBS) $(FUZZ_TARGETS)

bench: packages
	@tools/need-packages g++-arm-linux-gnueabi
	@$(call build,host,bench)
	@$(call build,arm,qp5300)
	@build/host/bench
	@tools/check-modules build/arm

packages:
	@tools/need-packages $(BUILD_PACKAGES)

clean:
	rm -rf build
