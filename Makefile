# make run: install what is missing, build, start the tutor.
# make test: the same set-up with the test tools, then every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

.PHONY: run test build deps test-deps package bench fuzz clean

run: deps build
	$(BUILD_DIR)/quindora

# The release build's tests, then the same tests under the sanitizers with
# the course under memcheck, then a few seconds of each fuzzer.
test: test-deps build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	./scripts/sanitized-tests.sh
	./fuzz/run.sh --seconds 3

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

# A .deb in $(BUILD_DIR), its dependencies read off the binary.
package: test-deps build
	cd $(BUILD_DIR) && cpack -G DEB

bench: test-deps build
	./bench/run.sh $(BUILD_DIR)

fuzz: test-deps
	./fuzz/run.sh --seconds $(FUZZ_SECONDS)

deps:
	./scripts/install-deps.sh

test-deps:
	./scripts/install-deps.sh --test

clean:
	rm -rf $(BUILD_DIR) build-*
