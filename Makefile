# make run: install what is missing, build, start the tutor.
# make test: the same set-up with the test tools, then every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps test-deps clean

run: deps build
	./$(BUILD_DIR)/quindora

test: test-deps build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps:
	./scripts/install-deps.sh

test-deps:
	./scripts/install-deps.sh --test

clean:
	rm -rf $(BUILD_DIR)
