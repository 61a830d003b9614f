"""Prints, as JSON, what openpyxl holds of one sheet of a survey workbook once it has loaded the whole
workbook (its cells, pictures and merged ranges, the workbook's cell formats), and the frame lines the
sheet draws over rows FIRST to LAST, columns A to AJ: per row, the horizontal line under it as 36
characters ("-" drawn, " " not) and the vertical lines beside its cells as 37 ("|" drawn), a line being
drawn when a cell on either side of it carries that edge, as spreadsheet programs show and print it.

Usage: photo_sheet_lines.py BOOK.xlsx SHEET FIRST LAST
"""
import json
import sys
import warnings

warnings.simplefilter("ignore")
import openpyxl  # noqa: E402

COLUMNS = 36


def edge(ws, row, column, side):
    # Looked up without making the cell, so the counts stay what the reader loaded.
    cell = ws._cells.get((row, column))
    return cell is not None and bool(getattr(cell.border, side).style)


def lines(ws, first, last):
    out = []
    for row in range(first, last + 1):
        under = "".join("-" if edge(ws, row, c, "bottom") or edge(ws, row + 1, c, "top") else " "
                        for c in range(1, COLUMNS + 1))
        beside = "".join("|" if edge(ws, row, p, "right") or edge(ws, row, p + 1, "left") else " "
                         for p in range(0, COLUMNS + 1))
        out.append([row, under, beside])
    return out


def main(path, name, first, last):
    book = openpyxl.load_workbook(path)
    ws = book[name]
    result = {
        "cells": len(ws._cells),
        "images": len(ws._images),
        "merges": len(ws.merged_cells.ranges),
        "formats": len(book._cell_styles),
    }
    result["lines"] = lines(ws, int(first), int(last))
    print(json.dumps(result))


if __name__ == "__main__":
    main(*sys.argv[1:5])
