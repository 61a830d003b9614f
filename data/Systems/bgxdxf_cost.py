"""What a drawing may cost bgxdxf.py: the entities and text characters it draws once its blocks are
expanded, and memory.

Reading an ASCII drawing costs memory by its records, which are counted in the file before it is read.
A few kilobytes of blocks that insert each other can stand for billions of entities, so the count is
worked out from the block structure before anything is expanded; the passes that expand the blocks
count again as they go (a `Budget`), for what the structure does not tell. Memory is watched by a
thread that ends the process, saying why, once the resident size passes the bound.
"""
import os
import re
import sys
import threading
import time


class TooCostly(Exception):
    """The drawing asks for more than a background map may cost."""


class Budget:
    """Entities (and line segments) still allowed; spending beyond raises TooCostly."""

    def __init__(self, limit):
        self.left = limit

    def spend(self, count=1):
        self.left -= count
        if self.left < 0:
            raise TooCostly()


# What reading a drawing costs before it is drawn: the process with ezdxf and the drawing machinery loaded,
# and the memory ezdxf takes for each record (entity, table entry, block) it reads, as measured on drawings
# of short lines, the smallest records and so the most per byte.
BASE_MB = 200
RECORD_BYTES = 1700
CHUNK = 1024 * 1024
# A line that the reader takes for group code 0. The reader takes a code line for the integer it reads as
# (blanks before and after, any width: "0", "  0", "   0", "000", "+0") or, failing that, for the first
# run of digits in it ("0x" is 0): the line's first run of digits is all zeros. A code line "0_5" (5 to the
# reader) counts too: a record counted too many only refuses sooner.
ZERO_CODE = re.compile(rb"^[^0-9\n]*0[0_]*(?![0-9])", re.MULTILINE)


def record_count(path, limit):
    """The number of records of an ASCII drawing (its group codes 0, in every form the reader takes),
    counted in one pass over the file a piece at a time; counting stops a little above `limit`. A group
    code stands on every other line, so values of "0" (layer 0) are not counted."""
    count = 0
    odd = False  # whether the next line of the file is a value
    rest = b""
    with open(path, "rb") as stream:
        while True:
            chunk = stream.read(CHUNK)
            if chunk:
                lines = (rest + chunk).split(b"\n")
                rest = lines.pop()
            else:
                lines = [rest]
            codes = lines[1 if odd else 0::2]
            odd = (len(lines) % 2 == 1) != odd
            count += len(ZERO_CODE.findall(b"\n".join(codes)))
            if count > limit or not chunk:
                return count


def reading_mb(records):
    """The memory in MB that reading a drawing of so many records is expected to take at its peak."""
    return BASE_MB + records * RECORD_BYTES // (1024 * 1024)


def text_characters(entity):
    """The characters an entity draws as text: the text of a TEXT, MTEXT, ATTRIB or ATTDEF; 0 for any
    other entity."""
    kind = entity.dxftype()
    if kind == "MTEXT":
        return len(entity.text)
    if kind in ("TEXT", "ATTRIB", "ATTDEF"):
        return len(entity.dxf.get("text", ""))
    return 0


def expanded_count(doc, layout, limit, cost=lambda entity: 1):
    """What `layout` costs with every block reference expanded, worked out without expanding anything:
    the sum of `cost` over the entities (by default their number); summing stops a little above `limit`.
    A block that (also indirectly) inserts itself adds nothing for that reference: it cannot be drawn."""
    counted = {}
    open_blocks = set()

    def block_count(name):
        key = name.lower()
        if key in counted:
            return counted[key]
        if key in open_blocks:
            return 0
        block = doc.blocks.get(name)
        if block is None:
            return 0
        open_blocks.add(key)
        total = entities_count(block)
        open_blocks.discard(key)
        counted[key] = total
        return total

    def entity_count(entity):
        kind = entity.dxftype()
        if kind == "INSERT":
            repeats = max(1, entity.mcount)
            attribs = sum(cost(attrib) for attrib in entity.attribs)
            return cost(entity) + attribs + repeats * block_count(entity.dxf.name)
        if kind == "DIMENSION" and entity.dxf.hasattr("geometry"):
            return cost(entity) + block_count(entity.dxf.geometry)
        return cost(entity)

    def entities_count(entities):
        total = 0
        for entity in entities:
            total += entity_count(entity)
            if total > limit:
                return limit + 1
        return total

    return entities_count(layout)


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def watch_memory(limit_bytes, message, interval=0.05):
    """Ends the process with exit code 1 and `message` on standard error once its resident size passes
    `limit_bytes`. Nothing the process writes is left half done: the picture is written last, whole."""

    def watch():
        while True:
            if resident_bytes() > limit_bytes:
                print(message, file=sys.stderr, flush=True)
                os._exit(1)
            time.sleep(interval)

    threading.Thread(target=watch, name="memory watch", daemon=True).start()


def end_with_parent():
    """The renderer ends when the import tool that started it ends (killed by the program on cancel or
    time-out), instead of drawing on for nobody."""
    import ctypes
    import signal

    parent = os.getppid()
    PR_SET_PDEATHSIG = 1
    try:
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, int(signal.SIGKILL))
    except (OSError, AttributeError):
        return
    if os.getppid() != parent:
        os._exit(1)
