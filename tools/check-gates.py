#!/usr/bin/env python3
"""Finds calls in src/ that pass by the program's file gates.

Usage: tools/check-gates.py GATE [--root DIR] [--planted FILE]

GATE is one of the kinds below. The script reads every .cpp and .h file under <root>/src (the tree the
script lies in by default), with comments and string texts blanked out, and prints each line that matches
one of the gate's patterns and is not in its allow-list; it exits with 1 when it printed one, and also when
an allow-list entry matches nothing any more (an entry outliving its call would let the next one pass).
--planted FILE scans one more file as if it were in src/ (tests/gates/<gate>-bypasses.txt): every line of
it ending in "// past the gate" must be refused and no other line, so that a pattern that misses a form of
call, or refuses a sound one, fails.

The gates (docs/architecture.md, "Files and atomic saves"):
  reads     a file the program opens on its own, or one the user picked: opened through
            fe::OpenRegularForReading (fe::OpenForReading, fe::FileR, fe::FileRB, fe::img::PictureReader,
            xlsx::ZipReader), an INI file given to QSettings only after fe::MayReadOwnFile, a picked file
            only through app::PickFileToRead / app::PickFilesToRead.
  writes    a file is written only as a new file (fe::WriteNewFile and its kin, O_EXCL) or replaced whole
            (fe::AtomicSave): nothing truncates a file or writes into one in place.
  removals  files and folders are removed through the held removal (src/fe/HeldRemoval.h,
            src/fe/BackgroundRemoval.h): never by a name that may lead elsewhere by then, never across
            a mount.

A later gate adds its patterns to PATTERNS and its exceptions to ALLOWED.
"""
import argparse
import fnmatch
import pathlib
import re
import sys

# Each pattern is a regular expression over one line of code (comments and string texts blanked), and
# what the call does wrong.
PATTERNS = {
    "reads": [
        # One argument (an expression without a comma outside brackets: a name, a path made of pieces), or
        # one and a format's name: the constructors that read a file. A declaration's parameter ("const QImage& picture", "int id") and a picture made of another
        # ("QPixmap::fromImage(...)") are no names.
        (r"\bQ(Image|Pixmap|Icon|Movie)\s*(\w+\s*)?[({]\s*(?![)}])(?!(const\s+)?[\w:<>]+[\s&*]+\w+\s*[,)=])"
         r"(?!Q\w+::from)([^,(){}]|\([^()]*(\([^()]*\))*[^()]*\))+"
         r"(,\s*(\"\s*\"|nullptr))?\s*[)}]",
         "a picture read by its name"),
        # A picture reader is given a device (&file, a buffer), never a name.
        (r"\bQImageReader\s*(\w+\s*)?[({]\s*(?![&)}]|\w*([dD]evice|[bB]uffer)\b)", "a picture read by its name"),
        (r"(\.|->)\s*(load|setFileName)\s*\(\s*(?!std::memory_order|\))", "a file loaded by its name"),
        (r"(?:(\w+)|\))\s*(?:\.|->)\s*open\s*\(\s*(QIODevice|QFile|QFileDevice)::(ReadOnly|ReadWrite|Text)",
         "a QFile opened by its name"),
        (r"\bstd::(i|o)?fstream\b|\b(f|fre)open\s*\(", "a stream opened by its name"),
        (r"((?<![\w>])::open|\bopenat)\s*\((?![^;]*O_(WRONLY|RDWR|CREAT))", "a file opened by the system's open"),
        (r"(?<![\w.>:])open(64)?\s*\([^;]*\bO_RDONLY\b", "a file opened by the system's open"),
        (r"\bQSettings\s*>?\s*(\w+\s*)?[({]\s*[^)\s]", "an INI file given to QSettings by its name"),
        # With no name, QSettings reads the file it makes of the program's name.
        (r"\bQSettings\s+\w+\s*(;|\(\s*\)|\{\s*\})|\bQSettings\s*(\(\s*\)|\{\s*\})|<QSettings>\s*\(\s*\)",
         "an INI file QSettings names itself"),
        (r"ImageFactory::(open|getType)\s*\(\s*[^,()]+(\([^()]*\))?\s*\)", "a picture's tags read by its name"),
        (r"\b(std::filesystem::)?copy_file\s*\(|\bQFile::copy\s*\(", "a file copied by its name"),
        (r"\bOpenFileNames?\s*\(", "a file picked to be read without app::PickFileToRead"),
        # A file is read up to a bound its reader sets (read(n)), so that one grown since it was looked at
        # is never taken whole into memory.
        (r"(\.|->)\s*readAll\s*\(\s*\)", "a file read whole without a bound"),
    ],
    "writes": [
        (r"\bO_TRUNC\b|\bO_APPEND\b|\bO_RDWR\b|\bO_WRONLY\b", "a file opened for writing in place"),
        (r"(?:(\w+)|\))\s*(?:\.|->)\s*open\s*\([^)]*(QIODevice|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate)",
         "a QFile opened for writing"),
        (r"(?<![\w.>:])(::)?creat\s*\(", "a file made or cut by the system's creat"),
        (r"\bftruncate\s*\(|(?<![\w.])truncate\s*\(", "a file cut"),
        (r"\bstd::(o)?fstream\b|\bfopen\s*\(", "a stream written by its name"),
        (r"\bQSaveFile\b", "a file saved without fe::AtomicSave"),
        (r"\.save\s*\(\s*(?!&)[^)\s]", "a picture saved by its name"),
        (r"\bwriteMetadata\s*\(", "a picture's tags written into the file in place"),
        (r"\bQImageWriter\s*(\w+\s*)?\(\s*(?!&)(?![\w.]*device\(\))[^)]", "a picture written by its name"),
        (r"\b(std::filesystem::)?copy_file\s*\(|\bQFile::copy\s*\(", "a file copied over by its name"),
    ],
    "removals": [
        (r"\bremoveRecursively\s*\(|\bremove_all\s*\(|\bstd::filesystem::remove\s*\(", "a tree removed by its name"),
        (r"(?<![\w.>:])(::)?(unlink|unlinkat|rmdir|remove)\s*\(", "a file removed by the system's call"),
        (r"\bQFile::remove\s*\(|\.remove\s*\(\s*\)|\.(remove|rmdir|rmpath|moveToTrash)\s*\(\s*[^)\s]*(path|Path|file|File|name|Name|folder|Folder)",
         "a file or folder removed by its name"),
    ],
}

# The calls that pass by a gate for a reason: (gate, file under src/ (a pattern), a piece of the line, why).
# Each entry must match a call; the gates' own code is listed by file with None for the line.
ALLOWED = [
    ("reads", "src/fe/FileOpen.cpp", None, "the read gate itself"),
    ("reads", "src/fe/HeldRemoval.cpp", None, "the held removal opens folders through their held parents"),
    ("reads", "src/fe/AtomicSave.cpp", "O_DIRECTORY", "opens the saved file's folder only to flush it"),
    ("reads", "src/fe/SyncFileSystem.cpp", "O_RDONLY", "opens a folder or a written file only to flush it"),
    ("reads", "src/app/Prompts.*", None, "the file dialogs themselves"),
    ("reads", "src/app/ScriptedPrompts.*", None, "the tests' answers to the file dialogs"),
    ("reads", "src/app/PickedFiles.cpp", "OpenFileName", "the picked-file gate itself"),
    ("reads", "src/app/frame/Profile.cpp", "QSettings>(path",
     "the profile is given to QSettings only after fe::MayReadOwnFile"),
    ("reads", "src/fe/geo/ProxySettings.cpp", "QSettings system(",
     "the proxy stores are given to QSettings only after fe::MayReadOwnFile"),
    ("reads", "src/fe/geo/ProxySettings.cpp", "QSettings user(",
     "the proxy stores are given to QSettings only after fe::MayReadOwnFile"),
    ("reads", "src/app/controls/BitmapResources.cpp", "QPixmap(path)",
     "a picture compiled into the program (\":/\"), not a file"),
    ("reads", "src/app/Startup.cpp", "translator->load(", "Qt's own translations, from Qt's installed folder"),
    ("writes", "src/fe/AtomicSave.cpp", None, "the atomic save itself"),
    ("writes", "src/fe/NewFileWrite.cpp", None, "the new-file write itself"),
    ("writes", "src/app/frame/SingleInstance.cpp", "O_RDWR",
     "the lock is taken on a file opened for writing (a network file system's lock needs it); nothing "
     "is written into it"),
    ("writes", "src/report/ExcelReportWriter.cpp", "O_WRONLY | O_APPEND",
     "an existing workbook opened to learn that it may be written, closed unwritten"),
    ("removals", "src/fe/HeldRemoval.cpp", None, "the held removal itself"),
    ("removals", "src/fe/AtomicSave.cpp", None, "the atomic save drops its own temporary file"),
    ("removals", "src/fe/NewFileWrite.cpp", None, "a new file written only in part goes again"),
]

# Receivers of .open() that are no files: byte arrays in memory.
BUFFER = re.compile(r"\bQBuffer\s+(\w+)")

SOURCE = re.compile(r"\.(cpp|h)$")

# The comment that ends each line of a --planted file holding a call past the gate.
PLANTED_MARK = "// past the gate"


# Comments, raw string texts, string texts and character texts, in the order the compiler meets them.
HIDDEN = re.compile(r"""//[^\n]*|/\*.*?\*/|\bR"([^(\s"]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'""",
                    re.S)


def blank_comments_and_texts(text):
    """The text with comments and the insides of string and character texts replaced by spaces, line
    ends kept, so that a pattern meets only code and the line numbers stay."""
    def blank(match):
        piece = match.group(0)
        inside = re.sub(r"[^\n]", " ", piece)
        return piece[0] + inside[1:-1] + piece[-1] if piece[0] in "\"'R" else inside
    return HIDDEN.sub(blank, text)


def scan(gate, files):
    patterns = [(re.compile(rx), why) for rx, why in PATTERNS[gate]]
    allowed = [entry for entry in ALLOWED if entry[0] == gate]
    used = set()
    found = []
    for name, path in files:
        raw = path.read_text(encoding="utf-8", errors="replace").split("\n")
        code = blank_comments_and_texts("\n".join(raw)).split("\n")
        buffers = set(BUFFER.findall("\n".join(code)))
        for number, line in enumerate(code, 1):
            for rx, why in patterns:
                match = rx.search(line)
                if not match or ("open" in match.group(0) and match.group(1) in buffers and match.group(1)):
                    continue
                entry = next((k for k, (_, file, piece, _) in enumerate(allowed)
                              if fnmatch.fnmatchcase(name, file) and (piece is None or piece in raw[number - 1])),
                             None)
                if entry is None:
                    found.append(f"{name}:{number}: {why}: {raw[number - 1].strip()}")
                else:
                    used.add(entry)
                break
    stale = [f"{file}: allowed '{piece}' ({reason}) matches no call any more"
             for k, (_, file, piece, reason) in enumerate(allowed) if k not in used]
    return found, stale


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("gate", choices=sorted(PATTERNS))
    parser.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parent.parent))
    parser.add_argument("--planted")
    args = parser.parse_args()
    root = pathlib.Path(args.root)
    files = sorted((str(p.relative_to(root)), p) for p in (root / "src").rglob("*") if SOURCE.search(p.name))
    planted_name = None
    if args.planted:
        planted_name = "src/" + pathlib.Path(args.planted).name
        files.append((planted_name, pathlib.Path(args.planted)))
    found, stale = scan(args.gate, files)
    if planted_name:
        # The planted lines are told apart from src/'s own: each marked one must be found, no other.
        lines = pathlib.Path(args.planted).read_text(encoding="utf-8").split("\n")
        marked = {n for n, line in enumerate(lines, 1) if line.rstrip().endswith(PLANTED_MARK)}
        hit = {int(line.split(":")[1]) for line in found if line.startswith(planted_name + ":")}
        found = [line for line in found if not line.startswith(planted_name + ":")]
        for n in sorted(marked - hit):
            print(f"planted call not refused by the {args.gate} gate: {planted_name}:{n}: {lines[n - 1].strip()}")
        for n in sorted(hit - marked):
            print(f"sound planted line refused by the {args.gate} gate: {planted_name}:{n}: {lines[n - 1].strip()}")
        print(f"{args.gate}: {len(hit & marked)} of {len(marked)} planted calls refused, "
              f"{len(hit - marked)} sound lines refused")
        if marked != hit or not marked:
            return 1
    for line in found:
        print(f"bypasses the {args.gate} gate: {line}")
    for line in stale:
        print(f"stale allow-list entry of the {args.gate} gate: {line}")
    print(f"{args.gate}: {len(files)} files scanned, {len(found)} calls past the gate, {len(stale)} stale entries")
    return 1 if found or stale else 0

if __name__ == "__main__":
    sys.exit(main())
