# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
WINDOWS_DIR ?= build-windows
# Where tools/build-windows-codecs.sh keeps the codecs it builds for the Windows build.
export KOVRA_WINDOWS_CODECS ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/kovra/mingw-w64-codecs
JOBS      ?= $(shell nproc)
CONFIG    := Release
# Ninja when it is there, asked for only when a build folder is first configured: a folder
# keeps the generator it was made with, and `deps` may have installed ninja since make started.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja,))
ARTEFACTS := $(BUILD_DIR)/Kovra_artefacts/$(CONFIG)

.PHONY: all deps build asan windows test run install bench clean

all: build

deps:
	tools/install-deps.sh

build:
	cmake -S . -B $(BUILD_DIR) $(call generator,$(BUILD_DIR)) -DCMAKE_BUILD_TYPE=$(CONFIG)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The JUCE-free libraries, their tests and fuzzers under AddressSanitizer and
# UndefinedBehaviorSanitizer, built with clang for libFuzzer.
asan:
	cmake -S . -B $(ASAN_DIR) $(call generator,$(ASAN_DIR)) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	    -DKOVRA_SANITIZE=ON -DKOVRA_WITH_JUCE=OFF -DKOVRA_BENCH=OFF
	cmake --build $(ASAN_DIR) -j $(JOBS)

# The 64-bit Windows VST 3 module and the Windows test programs, cross-built with MinGW-w64;
# CTest runs the tests under Wine. Installs what it needs first, as `test` does.
windows: deps
	cmake -S . -B $(WINDOWS_DIR) $(call generator,$(WINDOWS_DIR)) -DCMAKE_BUILD_TYPE=$(CONFIG) \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-x86_64.cmake -DKOVRA_WINDOWS_CODECS=$(KOVRA_WINDOWS_CODECS) \
	    -DKOVRA_BENCH=OFF
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

# Like `run`, it first installs what a fresh machine lacks (a quick no-op when all is there).
test: deps build asan windows
	ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure
	ctest --test-dir $(ASAN_DIR) -j $(JOBS) --output-on-failure
	ctest --test-dir $(WINDOWS_DIR) -j $(JOBS) --output-on-failure

install: build
	mkdir -p $(HOME)/.vst3
	rm -rf $(HOME)/.vst3/Kovra.vst3
	cp -r $(ARTEFACTS)/VST3/Kovra.vst3 $(HOME)/.vst3/

run: deps install
	$(ARTEFACTS)/Standalone/Kovra

bench: build
	for b in $(BUILD_DIR)/bench/kovra_*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(WINDOWS_DIR)
