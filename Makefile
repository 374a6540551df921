# The two everyday commands: `make run` starts the application, `make test` runs the whole test suite.
# Both install missing Debian packages first, then configure and build.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
XVFB_SCREEN ?= 1600x1000x24

.PHONY: deps configure build run test bench models clean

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

clean:
	rm -rf $(BUILD_DIR)
