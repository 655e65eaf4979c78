# The two commands: `make demo` and `make test`; `make bench` runs the benchmarks and
# `make fuzz` the fuzz targets (FUZZ_SECONDS each).
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build test test-asan demo bench fuzz-build fuzz fuzz-ci clean

all: build

deps:
	@bash scripts/deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBW_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

demo: build
	rm -rf $(BUILD)/demo
	$(BUILD)/bin/bwdata demo $(BUILD)/demo
	@if [ -x $(BUILD)/bin/bwsub ]; then cd $(BUILD)/demo && ../bin/bwsub; \
	else echo "Demo installation written to $(BUILD)/demo."; \
	     echo "Inspect it with: $(BUILD)/bin/bwdata dump client $(BUILD)/demo/data/k7client.dta"; \
	     echo "            or: $(BUILD)/bin/bwdata check $(BUILD)/demo/data/"; fi

bench:
	@bash scripts/deps.sh bench
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBW_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# The fuzz targets need clang and libFuzzer, and a build of their own: every library
# instrumented, no tests and no programs.
fuzz-build:
	@bash scripts/deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
		"-DCMAKE_CXX_FLAGS=-O1 -gline-tables-only" -DBUILD_TESTING=OFF -DBW_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	bash fuzz/run_fuzzers.sh $(FUZZ_BUILD) --seconds $(FUZZ_SECONDS)

# As CI runs them: each target for a fixed number of runs.
fuzz-ci: fuzz-build
	bash fuzz/run_fuzzers.sh $(FUZZ_BUILD) --ci

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
