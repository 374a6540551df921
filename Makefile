# The two everyday commands: `make run` starts the application, `make test` runs the whole test suite.
# Both install missing Debian packages first, then configure and build.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
XVFB_SCREEN ?= 1600x1000x24

.PHONY: deps configure build run test bench models sanitize fuzz clean

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD_DIR)/corvex-explorer; \
	else \
	  echo "No display found: starting Corvex Explorer under Xvfb ($(XVFB_SCREEN))."; \
	  xvfb-run -a -s "-screen 0 $(XVFB_SCREEN)" ./$(BUILD_DIR)/corvex-explorer; \
	fi

test: build
	@bash tools/install-deps.sh --with-workflow
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench:
	@bash tools/install-deps.sh --with-references
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@bash bench/run-all.sh $(BUILD_DIR)

# Retrains the SV networks and loop classifiers under models/ from scratch (about two hours on two cores).
models:
	@bash tools/install-deps.sh --with-training
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target export_windows run_callers
	@BUILD_DIR=$(abspath $(BUILD_DIR)) bash tools/train/make_models.sh

# The whole suite under AddressSanitizer + UndefinedBehaviorSanitizer, in its own build folder. Assertions stay on
# (no NDEBUG); any report stops the test that made it. LeakSanitizer ignores only the leaks listed, with reasons,
# in tests/sanitize/lsan.supp.
SANITIZE_DIR ?= build-sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	  -DCORVEX_SANITIZE=ON -DCORVEX_BUILD_BENCHMARKS=OFF > /dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

# Runs each libFuzzer target of tests/fuzz for FUZZ_SECONDS, one after the other (clang build in FUZZ_DIR).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
fuzz:
	@bash tools/install-deps.sh --with-fuzzing
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DCORVEX_FUZZ=ON -DCORVEX_BUILD_BENCHMARKS=OFF > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target corvex_fuzz_targets
	@bash tests/fuzz/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR)
