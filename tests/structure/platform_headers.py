#!/usr/bin/env python3
"""No program outside a backend sees a platform's header.

    platform_headers.py SOURCE_DIR BUILD_DIR

Preprocesses every source the build compiles outside backends/ (and outside
the tests and benchmarks of a backend, which may use its internal header)
with the build's own command, and fails naming each source that reaches
SDL's, curses', termios' or emscripten's headers, and through which header.
"""
import concurrent.futures
import os
import re
import subprocess
import sys

from compiled_sources import command_words, sources_outside, verdict

# The folders allowed to see a platform: the backends, their tests, and the
# benchmark programs that measure them.
ALLOWED = ("backends/", "tests/window/", "tests/terminal/", "tests/browser/", "tests/faults/wm_close.cpp",
           "bench/")
PLATFORM = re.compile(r"/(SDL2?/|SDL\.h|n?curses[^/]*\.h|termios\.h|emscripten[/.])")


def dependencies(entry):
    kept, skip = [], False
    for word in command_words(entry):
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word != "-c":
            kept.append(word)
    result = subprocess.run(kept + ["-M"], cwd=entry["directory"], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{entry['file']}: {result.stderr.strip()}")
    return result.stdout.replace("\\\n", " ").split()[1:]


def main(source_dir, build_dir):
    entries = sources_outside("platform_headers", source_dir, build_dir, ALLOWED)
    if entries is None:
        return 1
    source_dir = os.path.realpath(source_dir) + "/"

    def check(item):
        relative, entry = item
        # The project's own header the platform's came through: the last
        # one of ours before it in the preprocessor's list.
        ours = relative
        for dep in dependencies(entry):
            real = os.path.realpath(dep)
            if real.startswith(source_dir):
                ours = real[len(source_dir):]
            elif PLATFORM.search(real):
                return f"{relative} reaches {dep} (after {ours})"
        return None

    # The preprocessor runs are independent: as many at once as there are cores.
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        failures = [f for f in pool.map(check, entries) if f]
    return verdict("platform_headers", failures, len(entries), "see a platform")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
