#!/usr/bin/env python3
"""Checks that every name a document writes in backticks is still in the tree.

Usage: tools/check-doc-names.py [docs/architecture.md ...]

A name that looks like a path (it holds a '/' or ends in a file extension) must be a tracked file or
folder, or match one (`fe/geo/TileCacheClear.h` is looked for below src/ too; `*` and `<name>` parts match
any text, so `tests/*/data/` names the test folders' data). Any other name is split at '::', '.', '->'
and the call's parentheses, and each word of it that looks like code (a capital inside, an underscore, a
'k' prefix) must occur as a whole word in the tracked files other than the documents themselves. Texts
with spaces (shown commands, Japanese texts) are left alone. Prints each name not found and exits with 1
if there was one. The CTest tests DocNames.* run it (tests/CMakeLists.txt).
"""
import re
import subprocess
import sys

DOCS = sys.argv[1:] or ["docs/architecture.md"]


def git(*args):
    return subprocess.run(["git", *args], capture_output=True, text=True).stdout


FILES = git("ls-files").splitlines()
if not FILES:
    sys.exit("check-doc-names: no tracked files; run it inside the project's git tree")
FOLDERS = {"/".join(f.split("/")[:i]) for f in FILES for i in range(1, f.count("/") + 1)}
PATH_EXT = re.compile(r"\.(h|cpp|py|sh|cmake|txt|csv|xlsx|md|qrc|dict|supp|in|bin|ini|png|pdf)$")


RUNTIME = ("build/", "/", "~", "<", "temp/", "Manual/", "image/", "imgcache/")


def path_exists(name):
    """A path in the tree, a file named by its name alone, or a run-time file the code names."""
    if name.strip().startswith(RUNTIME):
        return True
    name = name.strip().removeprefix("./").rstrip("/")
    name = re.sub(r"\(\)$", "", name)
    if "<" in name or "*" in name:
        rx = re.compile("^(src/)?" + ".*".join(re.escape(p) for p in re.split(r"<[^>]*>|\*", name)) + "$")
        return any(rx.match(f) for f in FILES) or any(rx.match(f) for f in FOLDERS) or name.startswith(RUNTIME)
    for prefix in ("", "src/", "data/"):
        if prefix + name in FOLDERS or prefix + name in FILES:
            return True
    if "/" not in name and any(f.endswith("/" + name) for f in FILES):
        return True
    if name.startswith(RUNTIME):
        return True
    # A file the program makes or reads at run time is named in its code.
    base = name.split("/")[-1]
    if len(base) < 5:
        return False
    return any(base in text for text in RUNTIME_NAME_TEXTS)


WORD = re.compile(r"[A-Za-z0-9_]+")


def read_tracked(path):
    try:
        with open(path, encoding="utf-8", errors="ignore") as f:
            return f.read()
    except OSError:  # a tracked file deleted in the working tree, or a folder (a submodule)
        return ""


# Every tracked file is read once: the words of each (as `git grep -w` sees them), and the texts of the
# folders a run-time file name is looked for in. One search per name took minutes on a loaded machine.
TEXTS = {f: read_tracked(f) for f in FILES}
WORDS_OUTSIDE_DOCS = set()
FILES_OF_WORD = {}
for _f, _text in TEXTS.items():
    _words = set(WORD.findall(_text))
    if not _f.startswith("docs/"):
        WORDS_OUTSIDE_DOCS |= _words
    if _f.split("/")[0] in ("src", "tests", "bench", "fuzz", "tools"):
        for _w in _words:
            FILES_OF_WORD.setdefault(_w, set()).add(_f)
RUNTIME_NAME_TEXTS = [t for f, t in TEXTS.items()
                      if f.split("/")[0] in ("src", "tests", "tools", "cmake") or f in ("CMakeLists.txt", "test.sh")]


def word_exists(word):
    return word in WORDS_OUTSIDE_DOCS


def files_with(word):
    return FILES_OF_WORD.get(word, set())


def code_words(name):
    name = re.sub(r"\(.*?\)", "", name)          # call arguments
    words = re.split(r"::|->|\.|\s|[(),&*<>=!]", name)
    return [w for w in words if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", w) and len(w) >= 3]


def fenced_names(text):
    """Code names in the fenced drawings: paths, and words with a capital inside or a call."""
    names = []
    for block in re.findall(r"```.*?```", text, flags=re.S):
        block = re.sub(r"[^\x00-\x7f]", " ", block)
        names += re.findall(r"[\w./<>-]+/[\w.<>-]+\.(?:h|cpp|py|sh|cmake)\b", block)
        names += re.findall(r"\b(?:[A-Za-z_]\w*::)*[A-Za-z_]*[a-z][A-Z]\w*(?:::\w+)*", block)
    return names


def main():
    missing = []
    checked = 0
    for doc in DOCS:
        text = open(doc, encoding="utf-8").read()
        # Backticked names outside fenced blocks, and every word of the fenced drawings' code names.
        names = re.findall(r"`([^`\n]+)`", re.sub(r"```.*?```", "", text, flags=re.S))
        for name in names + fenced_names(text):
            if re.search(r"[^\x00-\x7f]", name) or " " in name.strip():
                continue
            checked += 1
            if "/" in name or PATH_EXT.search(name):
                if not path_exists(name):
                    missing.append((doc, name, "no such file or folder"))
                continue
            words = code_words(name)
            for w in words:
                if not word_exists(w):
                    missing.append((doc, name, f"'{w}' occurs nowhere in the code"))
                    break
            else:
                member = re.fullmatch(r"(?:\w+::)*(\w+)::(\w+)(?:\(.*\))?", name)
                if member and not files_with(member.group(1)) & files_with(member.group(2)):
                    missing.append((doc, name, "no file names both the class and the member"))
    for doc, name, why in missing:
        print(f"{doc}: `{name}`: {why}")
    print(f"{checked} names checked, {len(missing)} not found")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
