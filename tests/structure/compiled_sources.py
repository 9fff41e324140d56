"""What the structure checks share: the build's compile commands, the
sources of this tree they compile outside the folders a check exempts, and
the check's last lines."""
import json
import os
import shlex


def command_words(entry):
    """A compile command's words, as compile_commands.json gives it."""
    return shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])


def sources_outside(name, source_dir, build_dir, exempt):
    """[(path in the tree, compile command)] of every source the build
    compiles from this tree outside the folders EXEMPT names; None, said,
    without the compile commands."""
    path = os.path.join(build_dir, "compile_commands.json")
    if not os.path.exists(path):
        print(f"{name}: {path} is missing (CMAKE_EXPORT_COMPILE_COMMANDS is off?)")
        return None
    source_dir = os.path.realpath(source_dir) + "/"
    found = []
    for entry in json.load(open(path)):
        source = os.path.realpath(entry["file"])
        if not source.startswith(source_dir):
            continue  # generated in the build tree
        relative = source[len(source_dir):]
        if not relative.startswith(exempt):
            found.append((relative, entry))
    return found


def verdict(name, failures, checked, found):
    """The check's lines (each failure, then CHECKED sources and FOUND) and
    its status: 1 for a failure, or when nothing was checked."""
    for failure in failures:
        print(f"{name}: {failure}")
    print(f"{name}: {checked} sources outside the backends checked, {len(failures)} {found}")
    if checked == 0:
        print(f"{name}: no source checked: the compile commands name none of this tree")
        return 1
    return 1 if failures else 0
