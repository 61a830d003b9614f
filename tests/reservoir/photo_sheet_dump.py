"""Prints, as JSON, what one sheet of a survey workbook holds of what the photo table's tests read: its
cell texts, its print area (as openpyxl gives it), its row breaks (the zero-based row above each) and the
anchor cell of each picture.

Reading the whole workbook with openpyxl costs seconds for a table of thousands of photos, and most of a
second for a small workbook, most of it for sheets and cell styles nobody looks at. This reads the one
sheet with openpyxl's own readers for the workbook's sheet list and defined names, the sheet's relations
and its drawing, so a picture counts exactly when openpyxl would load it (its relation resolves and
Pillow opens its file); the sheet's XML is scanned once for cell texts (read as openpyxl reads them) and
breaks.

Usage: photo_sheet_dump.py BOOK.xlsx SHEET
"""
import json
import sys
import warnings
import zipfile
import xml.etree.ElementTree as ET

warnings.simplefilter("ignore")
from openpyxl.cell.text import Text  # noqa: E402
from openpyxl.drawing.spreadsheet_drawing import SpreadsheetDrawing  # noqa: E402
from openpyxl.packaging.relationship import get_dependents, get_rels_path  # noqa: E402
from openpyxl.reader.drawings import find_images  # noqa: E402
from openpyxl.reader.strings import read_string_table  # noqa: E402
from openpyxl.reader.workbook import WorkbookParser  # noqa: E402
from openpyxl.utils import get_column_letter  # noqa: E402
from openpyxl.utils.cell import absolute_coordinate  # noqa: E402
from openpyxl.workbook.defined_name import _unpack_print_area  # noqa: E402
from openpyxl.xml.constants import ARC_SHARED_STRINGS, ARC_WORKBOOK, SHEET_MAIN_NS  # noqa: E402

NS = "{%s}" % SHEET_MAIN_NS


def sheet_part(archive, name):
    """The sheet's part and its print area, joined as report_dump.py joins what openpyxl gives (None
    without one): openpyxl binds a print area to the sheet at the defined name's localSheetId, the
    sheet's place among those it reads."""
    parser = WorkbookParser(archive, ARC_WORKBOOK)
    parser.parse()
    for index, (sheet, rel) in enumerate(parser.find_sheets()):
        if sheet.name == name:
            area = None
            for defn in parser.wb.defined_names.definedName:
                if defn.is_reserved == "Print_Area" and defn.localSheetId == index:
                    area = ",".join(absolute_coordinate(v) for v in _unpack_print_area(defn))
            return rel.target, area
    raise KeyError(name)


def dump(path, name):
    with zipfile.ZipFile(path) as archive:
        target, area = sheet_part(archive, name)
        strings = []
        if ARC_SHARED_STRINGS in archive.namelist():
            with archive.open(ARC_SHARED_STRINGS) as src:
                strings = read_string_table(src)

        cells, breaks = {}, []
        with archive.open(target) as src:
            for _, element in ET.iterparse(src):
                if element.tag == NS + "c":
                    kind = element.get("t")
                    value = element.find(NS + "v")
                    if kind == "inlineStr":
                        inline = element.find(NS + "is")
                        text = Text.from_tree(inline).content if inline is not None else None
                    elif value is None or value.text is None:
                        text = None
                    elif kind == "s":
                        text = str(strings[int(value.text)])
                    else:
                        text = value.text
                    if text is not None:
                        cells[element.get("r")] = text
                    element.clear()
                elif element.tag == NS + "row":
                    element.clear()
                elif element.tag == NS + "brk":
                    breaks.append(int(element.get("id")))

        images = []
        rels_path = get_rels_path(target)
        if rels_path in archive.namelist():
            for rel in get_dependents(archive, rels_path).find(SpreadsheetDrawing._rel_type):
                _, pictures = find_images(archive, rel.target)
                for picture in pictures:
                    start = picture.anchor._from
                    images.append({"cell": get_column_letter(start.col + 1) + str(start.row + 1)})
    return {"cells": cells, "print_area": area, "breaks": breaks, "images": images}


if __name__ == "__main__":
    print(json.dumps(dump(sys.argv[1], sys.argv[2]), ensure_ascii=False))
