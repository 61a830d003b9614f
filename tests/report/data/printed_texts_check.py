"""Checks the texts of a printed workbook: that each expected text prints whole, and that no two printed
lines of text share area on a page. Prints JSON:

  pages:    the number of pages;
  missing:  the expected texts not found whole in the printed text (blanks and line breaks ignored), or
            found fewer times than the list holds them;
  overlaps: pairs of printed lines on the same page whose boxes share more than the sliver that lines
            following one another share, each with its page and texts.

Usage: printed_texts_check.py BOOK.pdf TEXTS.json   (TEXTS.json: a list of texts)
"""
import json
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

TOLERANCE = 0.5  # points: lines whose boxes only touch do not overlap
# A line's box runs from the face's ascent to its descent, more than the line pitch of a cell or a text
# box: lines that follow one another share a sliver of it. Lines drawn over each other share more.
SHARED_HEIGHT = 0.4


def squeezed(text):
    return re.sub(r"\s+", "", text)


def printed_text(pdf, mode):
    return subprocess.run(["pdftotext", *mode, "-enc", "UTF-8", pdf, "-"], check=True,
                          capture_output=True).stdout.decode("utf-8")


def missing_texts(pdf, texts):
    """The texts not found whole as often as listed in the text in reading order, nor in the order it was
    drawn: a text is whole when either holds it (reading order puts a column's lines together, drawing
    order a cell's lines). The drawing order is read only when the reading order falls short of a text."""
    reading = squeezed(printed_text(pdf, []))
    drawn = None
    missing = []
    for t in dict.fromkeys(texts):
        wanted = texts.count(t)
        if not squeezed(t):
            continue
        found = reading.count(squeezed(t))
        if found < wanted:
            if drawn is None:
                drawn = squeezed(printed_text(pdf, ["-raw"]))
            found = max(found, drawn.count(squeezed(t)))
        if found < wanted:
            missing.append(t if wanted == 1 else f"{t} ({found} of {wanted})")
    return missing


def page_lines(pdf):
    out = subprocess.run(["pdftotext", "-bbox-layout", "-enc", "UTF-8", pdf, "-"], check=True,
                         capture_output=True).stdout.decode("utf-8")
    out = re.sub(r"<!DOCTYPE[^>]*>", "", out)
    root = ET.fromstring(out)
    pages = []
    for page in root.iter():
        if not page.tag.endswith("page"):
            continue
        lines = []
        for line in page.iter():
            if not line.tag.endswith("line"):
                continue
            words = [w.text or "" for w in line if w.tag.endswith("word")]
            box = [float(line.get(k)) for k in ("xMin", "yMin", "xMax", "yMax")]
            lines.append((box, " ".join(words)))
        pages.append((float(page.get("width")), lines))
    return pages


def overlapping(a, b):
    shared_height = min(a[3], b[3]) - max(a[1], b[1])
    return (min(a[2], b[2]) - max(a[0], b[0]) > TOLERANCE and
            shared_height > max(TOLERANCE, SHARED_HEIGHT * min(a[3] - a[1], b[3] - b[1])))


def main():
    pdf, texts_file = sys.argv[1], sys.argv[2]
    with open(texts_file, encoding="utf-8") as f:
        texts = json.load(f)
    missing = missing_texts(pdf, texts)
    pages = page_lines(pdf)
    overlaps = []
    spans = [(max(box[2] for box, _ in lines) - min(box[0] for box, _ in lines)) / width if lines else 0.0
             for width, lines in pages]
    for number, (_, lines) in enumerate(pages, start=1):
        for i in range(len(lines)):
            for j in range(i + 1, len(lines)):
                if overlapping(lines[i][0], lines[j][0]):
                    overlaps.append({"page": number, "a": lines[i][1], "b": lines[j][1]})
    json.dump({"pages": len(pages), "missing": missing, "overlaps": overlaps, "spans": spans}, sys.stdout,
              ensure_ascii=False)


if __name__ == "__main__":
    main()
