#!/usr/bin/python3
"""Reads an exported table back with tools of its own and prints it as JSON.

read_sheet.py FILE.xlsx: every cell of the first sheet as [value, type]
(type as openpyxl gives it: "s" text, "n" number, "d" a date or time, its
value then in ISO form), the frozen cell, the header's boldness, the column
widths and the page set-up; under "by_name", each sheet's cells, frozen
cell, filtered range, column widths and orientation.
read_sheet.py FILE.csv: whether the text opens with a byte-order mark,
whether every line break outside quotes is CRLF, and the rows as the csv
module reads them after the mark.
"""
import csv
import datetime
import io
import json
import re
import sys


# The format writes a character that XML cannot hold as _xHHHH_ (and an
# underscore that would read as such a form as _x005F_); Excel and WPS
# decode each form once. openpyxl only drops "x005F_", so its strings are
# read here, decoded in one pass.
ESCAPE_FORM = re.compile(r"_x([0-9A-Fa-f]{4})_")


def decoded(text):
    return ESCAPE_FORM.sub(lambda form: chr(int(form.group(1), 16)), text)


def read_string_table(xml_source):
    from openpyxl.xml.constants import SHEET_MAIN_NS
    from openpyxl.xml.functions import iterparse
    strings = []
    for _, node in iterparse(xml_source):
        if node.tag == "{%s}si" % SHEET_MAIN_NS:
            strings.append(decoded("".join(t.text or "" for t in node.iter("{%s}t" % SHEET_MAIN_NS))))
            node.clear()
    return strings


def cell_of(cell):
    value = cell.value
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        value = value.isoformat()
    return [value, cell.data_type]


def rows_of(sheet):
    return [[cell_of(cell) for cell in row] for row in sheet.iter_rows()]


def sheet_of(sheet):
    return {
        "rows": rows_of(sheet),
        "freeze": sheet.freeze_panes,
        "filter": sheet.auto_filter.ref,
        "widths": {key: dim.width for key, dim in sheet.column_dimensions.items()},
        "orientation": sheet.page_setup.orientation,
    }


def read_xlsx(path):
    import openpyxl
    import openpyxl.reader.excel
    openpyxl.reader.excel.read_string_table = read_string_table
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    setup = sheet.page_setup
    return {
        "sheets": book.sheetnames,
        "rows": rows_of(sheet),
        "by_name": {each.title: sheet_of(each) for each in book.worksheets},
        "freeze": sheet.freeze_panes,
        "header_bold": [bool(cell.font.b) for cell in sheet[3]] if sheet.max_row >= 3 else [],
        "widths": {key: dim.width for key, dim in sheet.column_dimensions.items()},
        "paper": None if setup.paperSize is None else int(setup.paperSize),
        "orientation": setup.orientation,
        "fit_to_page": bool(sheet.sheet_properties.pageSetUpPr and sheet.sheet_properties.pageSetUpPr.fitToPage),
        # Absent from the file means the format's default, one page wide.
        "fit_to_width": 1 if setup.fitToWidth is None else int(setup.fitToWidth),
        "fit_to_height": None if setup.fitToHeight is None else int(setup.fitToHeight),
    }


def line_ends_are_crlf(text):
    quoted = False
    for i, c in enumerate(text):
        if c == '"':
            quoted = not quoted
        elif not quoted and c == "\n" and (i == 0 or text[i - 1] != "\r"):
            return False
        elif not quoted and c == "\r" and text[i + 1:i + 2] != "\n":
            return False
    return text.endswith("\r\n") or text == ""


def read_csv(path):
    with open(path, "rb") as f:
        raw = f.read()
    bom = raw.startswith(b"\xef\xbb\xbf")
    text = raw[3:].decode("utf-8") if bom else raw.decode("utf-8")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    return {"bom": bom, "crlf": line_ends_are_crlf(text), "rows": rows}


def main():
    path = sys.argv[1]
    result = read_csv(path) if path.lower().endswith(".csv") else read_xlsx(path)
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
