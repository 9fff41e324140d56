# make run: install what is missing, build, start the tutor.
# make test: the same set-up with the test tools, then every test.
# Each target installs before it builds, in its own recipe, so that
# `make -j` never builds before the packages are there.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
# More -D options for every build the targets and test scripts make (the
# continuous integration turns warnings into errors with them).
QUINDORA_CMAKE_OPTIONS ?=
export QUINDORA_CMAKE_OPTIONS BUILD_DIR JOBS

WEB_BUILD_DIR ?= build-web
# make web COURSE=FILE: the browser edition of that course file too.
COURSE ?=
export WEB_BUILD_DIR COURSE

.PHONY: run test build package bench fuzz web serve clean

# The release preset (CMakePresets.json), in $(BUILD_DIR).
define configure_and_build
	cmake --preset release -B $(BUILD_DIR) $(QUINDORA_CMAKE_OPTIONS)
	cmake --build $(BUILD_DIR) -j $(JOBS)
endef

run:
	./scripts/install-deps.sh
	$(configure_and_build)
	$(BUILD_DIR)/quindora

# The release build's tests, the same tests under the sanitizers, the
# course under memcheck and a few seconds of each fuzzer; every stage runs,
# and a summary line says how each went.
test:
	./scripts/install-deps.sh --test
	$(configure_and_build)
	FUZZ_SECONDS=3 ./scripts/run-tests.sh

build:
	./scripts/install-deps.sh
	$(configure_and_build)

# A .deb in $(BUILD_DIR), its dependencies read off the binary.
package:
	./scripts/install-deps.sh --test
	$(configure_and_build)
	cd $(BUILD_DIR) && cpack -G DEB

# Lighthouse, pinned in bench/lighthouse/, goes into $(BUILD_DIR) for the
# bench's browser part; no test needs it.
bench:
	./scripts/install-deps.sh --test
	CI=true ./tests/browser/npm_packages.sh ../../bench/lighthouse $(BUILD_DIR)/bench/lighthouse
	$(configure_and_build)
	./scripts/build-web.sh
	./bench/run.sh $(BUILD_DIR)

# The browser edition: $(WEB_BUILD_DIR)/site/ for a web server,
# $(WEB_BUILD_DIR)/quindora.html, the whole program in one file, and the
# SCORM package; with COURSE=FILE, the same of that course file in
# $(WEB_BUILD_DIR)/curso-NAME/.
web:
	./scripts/install-deps.sh --web
	./scripts/build-web.sh

# The site on http://127.0.0.1:8000/, to try it on this machine.
serve: web
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD_DIR)/site 8000

fuzz:
	./scripts/install-deps.sh --test
	./fuzz/run.sh --seconds $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) build-*
