#!/usr/bin/env python3
"""Checks that every disabled GoogleTest case is run by a parent case.

Usage: tools/check-child-cases.py [folder ...]   (default: tests)

A case named DISABLED_... is the part of a test that a parent case runs in a child process of its own (a
case that measures its memory, one on a full disk). CTest does not list it (cmake/ListTestSuites.cmake), so
a disabled case that no parent names would never run and no run's summary would show it. Each one found in
the C++ files below the folders must be named whole, "<Suite>.DISABLED_<Case>", in a string of those files.
Prints each case that no parent runs and exits with 1 if there was one. The CTest tests ChildCases.* run it
(tests/CMakeLists.txt).
"""
import os
import re
import sys

FOLDERS = sys.argv[1:] or ["tests"]
CASE = re.compile(r"\bTEST(?:_F)?\(\s*(\w+)\s*,\s*(DISABLED_\w+)\s*\)")

texts = {}
for folder in FOLDERS:
    for root, _, names in os.walk(folder):
        for name in names:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as source:
                    texts[path] = source.read()

cases = [(path, f"{m.group(1)}.{m.group(2)}") for path, text in texts.items() for m in CASE.finditer(text)]
orphans = [(path, case) for path, case in cases if not any(f'"{case}"' in text for text in texts.values())]
for path, case in orphans:
    print(f"{path}: {case} is disabled and no parent case runs it")
print(f"{len(cases)} disabled cases checked, {len(orphans)} run by no parent")
sys.exit(1 if orphans else 0)
