#!/usr/bin/env python3
"""Fails when a source file includes a folder that its own folder may not include.

    tools/check_layers.py [ROOT]     check the tree at ROOT (default: the checkout this script is in)
    tools/check_layers.py --self-test

Reads every `#include "..."` line (written from the root, as the code does) under the folders of the tables
below. A file's folder, and an include's, is the longest folder of the tables that holds it. A folder may
include itself, the folders in its row, and whatever those may include in turn: the rows give an order,
so a cycle in them is an error too.
"""

import os
import re
import sys
import tempfile

ANY = None  # the row of a folder that may include anything

# The app's boxes: lower boxes never include higher ones or their siblings.
LAYERS = {
    "platform": [],
    "sound": ["platform"],
    "app/shell": ["platform", "sound"],
    "common": ["platform", "sound", "app/shell"],
    "coloring/fill": ["platform"],
    "coloring/drawings": ["platform", "sound", "app/shell", "common", "coloring/fill"],
    "coloring/lobby": ["platform", "sound", "app/shell", "common", "coloring/fill", "coloring/drawings"],
    "coloring/stage": ["platform", "sound", "app/shell", "common", "coloring/fill", "coloring/drawings"],
    "app": ["platform", "sound", "app/shell", "common", "coloring/fill", "coloring/drawings", "coloring/lobby",
            "coloring/stage"],
    "tests": ANY,
    "bench": ANY,
    "fuzz": ANY,
}

# The engine's floors, each above the ones it may include; platform/CMakeLists.txt links them the same way.
FLOORS = {
    "platform/os": [],
    "platform/time": ["platform/os"],
    "platform/scene": ["platform/time"],
    "platform/store": ["platform/os"],
    "platform/render": ["platform/scene"],
    "platform/resources": ["platform/render"],
    "platform/ui": ["platform/resources"],
    "platform/input": ["platform/scene"],
    "platform/audio": ["platform/ui"],
    "platform/fx": ["platform/ui"],
    "platform/tween": ["platform/ui"],
    "platform/engine": ["platform/audio", "platform/fx", "platform/input", "platform/tween"],
    "platform/backend": ["platform/engine"],
    "platform/ads": ["platform/engine"],
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path, table):
    """The longest folder of the table that holds `path`, or None."""
    holders = [f for f in table if path.startswith(f + "/")]
    return max(holders, key=len, default=None)


def reach(table):
    """For each folder, every folder it may include: its row and, through it, theirs."""
    def walk(folder, seen):
        for lower in table.get(folder) or []:
            if lower not in seen:
                seen.add(lower)
                walk(lower, seen)
        return seen
    return {folder: walk(folder, set()) for folder in table if table[folder] is not ANY}


def cycles(reachable):
    return sorted(folder for folder in reachable if folder in reachable[folder])


def allowed(table, reachable, own, target):
    if own == target or table[own] is ANY:
        return True
    # A row's folder stands for everything below it too ("platform" for platform/ui).
    return any(target == f or target.startswith(f + "/") for f in reachable[own])


def sources(root, table):
    tops = sorted({folder.split("/")[0] for folder in table})
    for top in tops:
        for here, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(here, name), root).replace(os.sep, "/")


def violations(root, table):
    """(file, line, message) for every include that goes a way the table does not allow."""
    reachable = reach(table)
    found = [(folder, 0, "the tables have a cycle through this folder") for folder in cycles(reachable)]
    for path in sources(root, table):
        own = folder_of(path, table)
        if own is None:
            found.append((path, 0, "this file is in no folder of the tables"))
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = folder_of(m.group(1), table)
                if target is None:
                    found.append((path, number, f'#include "{m.group(1)}" is in no folder of the tables'))
                elif not allowed(table, reachable, own, target):
                    found.append((path, number, f'#include "{m.group(1)}": {own} may not include {target}'))
    return found


def self_test():
    """Checks a made-up tree with known good and bad includes; returns the process's exit status."""
    tree = {
        "platform/os/Log.h": ['"platform/os/Text.h"'],
        "platform/ads/Ad.cpp": ['"platform/render/Png.h"'],  # through platform/engine
        "platform/input/Events.h": ['"platform/ui/Camera.h"'],  # bad: 1
        "app/shell/UIMgr.h": ['"platform/ui/Camera.h"', '"app/Main.h"'],  # bad: 2
        "coloring/lobby/Lobby.cpp": ['"coloring/drawings/Store.h"', '"coloring/stage/Stage.h"'],  # bad: 2
        "app/Main.cpp": ['"app/shell/UIMgr.h"', '"coloring/stage/Stage.h"', '"Main.h"'],  # bad: 3
        "tests/app/MainTest.cpp": ['"app/Main.h"', "<gtest/gtest.h>"],
    }
    expected = {("platform/input/Events.h", 1), ("app/shell/UIMgr.h", 2), ("coloring/lobby/Lobby.cpp", 2),
                ("app/Main.cpp", 3)}
    with tempfile.TemporaryDirectory() as root:
        for path, includes in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.writelines(f"#include {i}\n" for i in includes)
        found = {(path, line) for path, line, _ in violations(root, {**LAYERS, **FLOORS})}
    cyclic = cycles(reach({"a": ["b"], "b": ["a"], "c": ["a"]}))
    if found != expected or cyclic != ["a", "b"]:
        print(f"check_layers: self-test found {sorted(found)}, expected {sorted(expected)}; cycles {cyclic}")
        return 1
    print("check_layers: self-test passed")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = violations(root, {**LAYERS, **FLOORS})
    for path, line, message in found:
        print(f"{path}:{line}: {message}")
    if found:
        print(f"check_layers: {len(found)} found; the folders' tables are at the top of tools/check_layers.py")
        return 1
    print("check_layers: every include goes a way the tables allow")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
