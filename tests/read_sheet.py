#!/usr/bin/python3
"""Reads an exported table back with tools of its own and prints it as JSON.

read_sheet.py FILE.xlsx: every cell of the sheets as [value, type] (type as
openpyxl gives it: "s" text, "n" number), the frozen cell, the header's
boldness, the column widths and the page set-up.
read_sheet.py FILE.csv: whether the text opens with a byte-order mark,
whether every line break outside quotes is CRLF, and the rows as the csv
module reads them after the mark.
"""
import csv
import io
import json
import sys


def cell_value(cell):
    # The format writes characters that XML cannot hold, such as a carriage
    # return, as _xHHHH_, which Excel and WPS turn back; openpyxl leaves
    # that to its reader.
    if isinstance(cell.value, str):
        from openpyxl.utils.escape import unescape
        return unescape(cell.value)
    return cell.value


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    setup = sheet.page_setup
    return {
        "sheets": book.sheetnames,
        "rows": [[[cell_value(cell), cell.data_type] for cell in row] for row in sheet.iter_rows()],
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
