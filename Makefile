# The two commands a player or developer needs: `make run` and `make test`;
# `make package` builds the Debian package (build/kirimiya_VERSION_ARCH.deb);
# `make web` the browser build (build-web/site/).
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
WEB_BUILD ?= build-web
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test package fuzz bench web clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)

run: build
	./$(BUILD)/kirimiya

# The browser build too, so that the browser tests play the page of these sources.
test: build web
	@cd $(BUILD) && ctest --output-on-failure -j 2

package: build
	@cmake --build $(BUILD) --target package

bench: build
	./$(BUILD)/bench/benchmarks

# Serves build-web/site/ on 127.0.0.1 (PORT=8080 by default) for a browser.
.PHONY: serve-web
serve-web:
	@scripts/serve-web $(PORT)

# Runs every fuzz target for FUZZ_SECONDS seconds each (clang, ASan, UBSan).
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DKIRIMIYA_FUZZ=ON \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD)
	@scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The game for the browser, with Debian's emscripten, on the data and generated
# sources of the native build. emscripten run by a node that is not Debian's finds
# Debian's node modules (acorn) only through NODE_PATH.
WEB_NODE_PATH = $(shell dpkg -L node-acorn 2>/dev/null | sed -n 's|/acorn/package.json$$||p' | head -1)
web: build
	@cmake --build $(BUILD) --target web_inputs
	@NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DKIRIMIYA_WEB=ON \
	    -DCMAKE_BUILD_TYPE=Release -DKIRIMIYA_NATIVE_BUILD=$(abspath $(BUILD)) >/dev/null
	@NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
