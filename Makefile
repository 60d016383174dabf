# Vellmoras: `make run` and `make test` install what is missing, build and run.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
ifneq ($(CI),)
CMAKE_ARGS += -DVELLMORAS_WERROR=ON
endif

.PHONY: all deps build build-asan test run fuzz coverage bench clean

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# The engine and its tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELLMORAS_SANITIZE=ON \
	  -DVELLMORAS_BUILD_APP=OFF -DVELLMORAS_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
	FUZZ_SECONDS=3 bash tools/run-fuzzers.sh

# Builds, then opens the desktop program when there is a display, otherwise prints a
# story on the terminal (statistics in ./vellmoras_e.dat either way).
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD)/app/vellmoras; \
	else \
	  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): printing a story with vellmoras-cli."; \
	  ./$(BUILD)/cli/vellmoras-cli; \
	fi

# Each fuzz target for FUZZ_SECONDS seconds (default 60).
fuzz: deps
	FUZZ_SECONDS=$(or $(FUZZ_SECONDS),60) bash tools/run-fuzzers.sh

# Line and branch coverage of scenario/ and engine/ from the unit tests.
coverage: deps
	cmake -S . -B build-coverage -DCMAKE_BUILD_TYPE=Debug -DVELLMORAS_COVERAGE=ON \
	  -DVELLMORAS_BUILD_APP=OFF -DVELLMORAS_BUILD_BENCH=OFF
	cmake --build build-coverage -j $(JOBS)
	find build-coverage -name '*.gcda' -delete
	ctest --test-dir build-coverage -j $(JOBS) > /dev/null
	gcovr --root . --filter 'scenario/' --filter 'engine/' --exclude-unreachable-branches \
	  --exclude-throw-branches --print-summary build-coverage | tail -n 40

# Every speed measurement on a Release build (desktop program included), as one table
# of medians: tools/bench-report.sh says what runs and how to change the counts.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELLMORAS_BUILD_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash tools/bench-report.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) build-fuzz build-coverage
