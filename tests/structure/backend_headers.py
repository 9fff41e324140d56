#!/usr/bin/env python3
"""Outside the backends, a program sees of backends/ only what its entry
needs: each backend's factory header, the backend choice, and the headless
backend with its blocking host's loop (the replay tool's and the fuzzers'
device).

    backend_headers.py SOURCE_DIR BUILD_DIR

A target sees the headers of the targets it links (cmake/QuindoraTargets.cmake:
one folder of forwarding headers a target, on the include path). For every
source the build compiles outside backends/ and the tests and benchmarks
(which may link a backend's internals), this lists the headers of backends/
its include path offers and fails naming each that is none of those: the
shared plumbing of backends/common, the scaler, a device's own types.
"""
import os
import sys

from compiled_sources import command_words, sources_outside, verdict

# Tests and benchmarks may open a backend up.
EXEMPT = ("backends/", "tests/", "bench/")
ENTRY_HEADERS = {
    "backends/window/window.h",
    "backends/terminal/terminal.h",
    "backends/browser/browser.h",
    "backends/host/backend_choice.h",
}
# The headless backend and the loop of the host that blocks on it: the
# replay tool's and the fuzzers' device and its host.
OPEN_FOLDERS = ("backends/headless/", "backends/host/")


def include_dirs(entry):
    dirs, take = [], False
    for word in command_words(entry):
        if take:
            dirs.append(word)
            take = False
        elif word in ("-I", "-isystem"):
            take = True
        elif word.startswith("-I"):
            dirs.append(word[2:])
        elif word.startswith("-isystem"):
            dirs.append(word[len("-isystem"):])
    return [os.path.realpath(os.path.join(entry["directory"], d)) for d in dirs]


def offered(directory):
    """The source tree's paths of the headers a forwarding folder offers."""
    found = []
    for root, _, files in os.walk(directory):
        for name in files:
            found.append(os.path.relpath(os.path.join(root, name), directory))
    return found


def main(source_dir, build_dir):
    entries = sources_outside("backend_headers", source_dir, build_dir, EXEMPT)
    if entries is None:
        return 1
    forwarding = os.path.realpath(os.path.join(build_dir, "include")) + "/"
    failures = set()
    for relative, entry in entries:
        for directory in include_dirs(entry):
            if not directory.startswith(forwarding):
                continue
            target = directory[len(forwarding):]
            for header in offered(directory):
                if header.startswith("backends/") and header not in ENTRY_HEADERS and \
                        not header.startswith(OPEN_FOLDERS):
                    failures.add(f"{relative} sees {header} (through {target})")
    return verdict("backend_headers", sorted(failures), len(entries), "headers seen beyond their entries'")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
