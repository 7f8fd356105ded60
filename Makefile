# The two commands a player or developer needs: `make run` and `make test`;
# `make package` builds the Debian package (build/kirimiya_VERSION_ARCH.deb).
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test package fuzz bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)

run: build
	./$(BUILD)/kirimiya

test: build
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

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
