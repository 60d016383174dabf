# Vellmoras: `make run` and `make test` install what is missing, build and run.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
PACKAGE_BUILD ?= build-package
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
ifneq ($(CI),)
CMAKE_ARGS += -DVELLMORAS_WERROR=ON
endif

WEB_BUILD ?= build-web
# Debian's emscripten runs its optimizer under the machine's Node.js, which finds
# Debian's acorn only there.
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: all deps deps-package deps-web deps-bench build build-asan check test test-web web run fuzz coverage bench bench-web package format clean

all: build

deps:
	@bash tools/install-deps.sh

deps-package:
	@bash tools/install-deps.sh package

deps-web:
	@bash tools/install-deps.sh web

deps-bench:
	@bash tools/install-deps.sh bench

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# The engine and its tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELLMORAS_SANITIZE=ON \
	  -DVELLMORAS_BUILD_APP=OFF -DVELLMORAS_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The unit tests only (engine, command-line library, no allocation in a run): the
# quick loop while editing. `make test` stays the full gate.
check: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) --target unit_tests -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L unit

test: build build-asan web package
	bash tools/check-format.sh
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
	FUZZ_SECONDS=3 bash tools/run-fuzzers.sh
	bash tools/check-package.sh vellmoras_*.deb
	$(WEB_TESTS)

# The web reader: build-web/vellmoras.html, one self-contained page. Its build-time
# tools (the code page 932 tables, the built-in scenario's compiler) are native, in
# build-web/host; the engine is compiled to WebAssembly by Debian's emscripten.
web: deps-web
	cmake -S . -B $(WEB_BUILD)/host -DCMAKE_BUILD_TYPE=Release -DVELLMORAS_BUILD_APP=OFF \
	  -DVELLMORAS_BUILD_TESTS=OFF -DVELLMORAS_BUILD_BENCH=OFF > /dev/null
	cmake --build $(WEB_BUILD)/host --target cp932_table_generator scenario_compiler -j $(JOBS)
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DVELLMORAS_HOST_TOOLS=$(abspath $(WEB_BUILD)/host/tools) > /dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) --target vellmoras_page -j $(JOBS)
	@echo "$(WEB_BUILD)/vellmoras.html: $$(stat -c %s $(WEB_BUILD)/vellmoras.html) bytes"

# The page's tests in headless chromium (web/tests/run.mjs), each story compared
# with what the CLI of $(BUILD) prints; screenshots go to $(WEB_BUILD)/screenshots.
WEB_TESTS = cd web && node tests/run.mjs ../$(WEB_BUILD)/vellmoras.html ../$(BUILD)/cli/vellmoras-cli
test-web: web build
	$(WEB_TESTS)

# The page's figures (web/bench/figures.mjs): where the time to the first story
# goes, and the engine's stories per second in chromium against the native CLI's.
bench-web: web build
	cd web && node bench/figures.mjs ../$(WEB_BUILD)/vellmoras.html ../$(BUILD)/cli/vellmoras-cli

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

# Line and branch coverage of scenario/, files/ and engine/ from the unit tests.
coverage: deps
	cmake -S . -B build-coverage -DCMAKE_BUILD_TYPE=Debug -DVELLMORAS_COVERAGE=ON \
	  -DVELLMORAS_BUILD_APP=OFF -DVELLMORAS_BUILD_BENCH=OFF
	cmake --build build-coverage -j $(JOBS)
	find build-coverage -name '*.gcda' -delete
	ctest --test-dir build-coverage -j $(JOBS) > /dev/null
	gcovr --root . --filter 'scenario/' --filter 'files/' --filter 'engine/' \
	  --exclude-unreachable-branches --exclude-throw-branches --print-summary build-coverage | tail -n 40

# Every speed measurement on a Release build (desktop program included), as one table
# of medians: tools/bench-report.sh says what runs and how to change the counts.
bench: deps-bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELLMORAS_BUILD_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash tools/bench-report.sh $(BENCH_BUILD)

# The Debian package vellmoras_VERSION_ARCH.deb, here, from a Release build in
# build-package/ with Debian's hardening flags (dpkg-buildflags).
PACKAGE_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps-package web
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELLMORAS_PACKAGE=ON \
	  -DVELLMORAS_WEB_PAGE=$(abspath $(WEB_BUILD)/vellmoras.html) \
	  -DVELLMORAS_BUILD_TESTS=OFF -DVELLMORAS_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$($(PACKAGE_FLAGS) CPPFLAGS) $$($(PACKAGE_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)" $(CMAKE_ARGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f vellmoras_*.deb $(PACKAGE_BUILD)/vellmoras_*.deb
	cd $(PACKAGE_BUILD) && cpack
	cp $(PACKAGE_BUILD)/vellmoras_*.deb .

# Formats every C++ file of the repository as .clang-format says; make test fails
# while any file differs from it.
format: deps
	bash tools/check-format.sh --fix

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD) $(WEB_BUILD) build-fuzz build-coverage
