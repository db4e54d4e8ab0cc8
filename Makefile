# Salon's front door. `make play` to play, `make test` to run every test.
JOBS ?= $(shell nproc)
export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/tests/lsan.supp

.PHONY: deps test approve play bench assets clean soak fuzz

deps:
	@scripts/install-deps

test: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

# What a player sees and hears in the golden scripts becomes tests/golden/; prints the diff.
approve: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS) --target salon
	@scripts/approve $(JOBS)

play: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	@scripts/play build/release/host/salon

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/tests/bench/bench_*; do [ "$${b##*/}" != bench_scenes ] && [ -x "$$b" ] && { "$$b" || exit 1; }; done; true
	@scripts/bench-scenes build/bench/tests/bench/bench_scenes

# A million monkey events under the sanitizers (about 20 minutes on one core), with its figures.
SOAK_EVENTS ?= 1000000
SOAK_SEED ?= 1
soak: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS) --target salon
	@scripts/soak build/dev/host/salon $(SOAK_EVENTS) $(SOAK_SEED)

# Every libFuzzer target for FUZZ_SECONDS each (clang, coverage in every library).
FUZZ_SECONDS ?= 600
fuzz: deps
	@scripts/fuzz $(FUZZ_SECONDS)

assets:
	@scripts/install-deps --assets
	python3 tools/assets/build.py

clean:
	rm -rf build
