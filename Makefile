# SPDX-License-Identifier: MIT
# The two commands: `make demo` and `make check`. Everything else is CMake,
# configured through the presets in CMakePresets.json.
BUILD ?= build
JOBS ?= $(shell nproc)
CTEST = ctest --output-on-failure --no-tests=error -j $(JOBS)

.PHONY: all deps build release check check-main check-clang check-lint check-asan check-tsan check-fuzz demo fuzz bench install uninstall package clean

all: build

deps:
	scripts/install-deps

$(BUILD)/build.ninja:
	cmake --preset default -B $(BUILD)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Everything CI runs: the whole suite built with GCC, again built with clang,
# the lint (clang-format, shellcheck, clang-tidy), the whole suite under
# ASan+UBSan, the threaded parts (the kits, the catalogue, the window, the
# Qt display) under TSan, and each fuzz target for a few seconds from its seed corpus. Warnings
# fail every build here; any failure, finding, sanitizer report or fuzzing
# crash fails the target.
check: deps
	cmake --preset default -B $(BUILD) -DJV_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(MAKE) --no-print-directory check-main check-clang check-lint check-asan check-tsan check-fuzz

# The tests in a real window go last, one at a time.
check-main:
	cd $(BUILD) && $(CTEST) -LE real_window
	cd $(BUILD) && $(CTEST) -L real_window

check-clang:
	cmake --preset clang -B $(BUILD)-clang -DJV_WERROR=ON
	cmake --build $(BUILD)-clang -j $(JOBS)
	cmake --build $(BUILD)-clang -j $(JOBS) --target benchmarks
	cd $(BUILD)-clang && $(CTEST) -LE real_window

# clang-tidy reads the clang build's compile commands (benchmarks built too).
check-lint:
	JOBS=$(JOBS) scripts/run-lint $(BUILD)-clang

# The Qt display runs on the system's Qt here, offscreen and, in the real
# window tests, on a virtual X server; the leaks LeakSanitizer is told to pass
# over lie wholly inside system libraries (tests/sanitizers/lsan.supp).
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

check-asan:
	cmake --preset asan -B $(BUILD)-asan -DJV_WERROR=ON
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && $(ASAN_ENV) $(CTEST) -LE real_window
	cd $(BUILD)-asan && $(ASAN_ENV) $(CTEST) -L real_window

# The threaded parts and the Qt display's tests, offscreen. TSan cannot see
# inside the system's Qt and fontconfig: tests/sanitizers/tsan.supp drops only
# the calls those libraries make.
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/sanitizers/tsan.supp

check-tsan:
	cmake --preset tsan -B $(BUILD)-tsan -DJV_WERROR=ON
	cmake --build $(BUILD)-tsan -j $(JOBS)
	cd $(BUILD)-tsan && $(TSAN_ENV) $(CTEST) -L 'threads|qt'

check-fuzz:
	FUZZ_SECONDS=$${FUZZ_SECONDS:-10} FUZZ_BUILD=$(BUILD)-fuzz scripts/run-fuzz

demo: build
	scripts/run-demo $(BUILD)

fuzz:
	scripts/run-fuzz

bench: build
	JOBS=$(JOBS) scripts/run-bench $(BUILD)

# Installing and packaging take an optimised build of the launcher alone.
PREFIX ?= /usr/local

release: deps
	cmake --preset release -B $(BUILD)-release
	cmake --build $(BUILD)-release -j $(JOBS)

install: release
	cmake --install $(BUILD)-release --strip --prefix $(PREFIX)

uninstall:
	cmake --build $(BUILD)-release --target uninstall

# The Debian package, $(BUILD)-release/joyvault_<version>_<arch>.deb.
package: release
	cd $(BUILD)-release && cpack

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(BUILD)-clang $(BUILD)-release $(BUILD)-fuzz
