#!/usr/bin/python3
"""Dumps an .xls workbook as JSON, read through xlrd, for the tests.

usage: xlsread.py FILE [--cells A1,B2,...] [--no-cells] [--check-structure]

Output (first sheet):
  sheets        sheet names
  nrows, ncols  the sheet's extent
  fontCount     FONT records as xlrd lists them (with its stand-in for index 4)
  cells         {"A1": {"type": "text"|"number"|"blank"|..., "value": ...,
                        "font": {"name", "size" (points), "bold"}}}
                every cell, or only those named by --cells (missing ones are
                {"type": "missing"}); none with --no-cells
  columnWidths  {"A": width in characters} for columns with a COLINFO
  rowHeights    {"1": height in points} for rows with a ROW record
  log           what xlrd complained of while reading (warnings, notes)
  structure     with --check-structure: a list of faults in the BIFF record
                layout xlrd itself does not look at (INDEX, DBCELL, EXTSST,
                BOUNDSHEET positions, record lengths); empty when sound
On failure to read: {"error": "..."} and exit status 1.
"""
import io
import json
import struct
import sys

import xlrd
from xlrd import compdoc

TYPES = {
    xlrd.XL_CELL_EMPTY: "empty",
    xlrd.XL_CELL_TEXT: "text",
    xlrd.XL_CELL_NUMBER: "number",
    xlrd.XL_CELL_DATE: "date",
    xlrd.XL_CELL_BOOLEAN: "boolean",
    xlrd.XL_CELL_ERROR: "error",
    xlrd.XL_CELL_BLANK: "blank",
}


def column_name(col):
    name = ""
    n = col + 1
    while n > 0:
        n, rem = divmod(n - 1, 26)
        name = chr(65 + rem) + name
    return name


def parse_name(name):
    letters = name.rstrip("0123456789")
    col = 0
    for ch in letters.upper():
        col = col * 26 + ord(ch) - 64
    return int(name[len(letters):]) - 1, col - 1


def cell_info(book, sheet, row, col):
    if row >= sheet.nrows or col >= sheet.row_len(row):
        return {"type": "missing"}
    cell = sheet.cell(row, col)
    info = {"type": TYPES.get(cell.ctype, str(cell.ctype)), "value": cell.value}
    if cell.xf_index is None or cell.xf_index < 0:
        return info
    xf = book.xf_list[cell.xf_index]
    font = book.font_list[xf.font_index]
    info["font"] = {"name": font.name, "size": font.height / 20.0, "bold": font.weight >= 700}
    return info


def records(stream, start):
    """(position, type, data) of the records of one substream, up to its EOF."""
    pos = start
    out = []
    while pos + 4 <= len(stream):
        rtype, length = struct.unpack_from("<HH", stream, pos)
        out.append((pos, rtype, stream[pos + 4:pos + 4 + length]))
        pos += 4 + length
        if rtype == 0x000A:
            break
    return out


def check_structure(path):
    faults = []
    with open(path, "rb") as f:
        mem = f.read()
    stream = compdoc.CompDoc(mem, logfile=io.StringIO()).get_named_stream("Workbook")
    globals_ = records(stream, 0)
    at = {pos: (rtype, data) for pos, rtype, data in globals_}
    for pos, rtype, data in globals_:
        if len(data) > 8224:
            faults.append("record 0x%04X at %d is %d bytes long" % (rtype, pos, len(data)))

    # EXTSST: each bucket names where a string starts and the record holding it.
    # xlrd drops its string table after loading: decode it again.
    table = []
    for pos, rtype, data in globals_:
        if rtype == 0x00FC or (rtype == 0x003C and table):
            table.append(data)
        elif table:
            break
    strings = []
    if table:
        strings = xlrd.book.unpack_SST_table(table, struct.unpack_from("<I", table[0], 4)[0])[0]
    sst = [r for r in globals_ if r[1] == 0x00FF]
    if sst:
        data = sst[0][2]
        per_bucket = struct.unpack_from("<H", data, 0)[0]
        for k in range((len(data) - 2) // 8):
            ib, cb = struct.unpack_from("<IH", data, 2 + 8 * k)
            holder = at.get(ib - cb)
            if holder is None or holder[0] not in (0x00FC, 0x003C):
                faults.append("EXTSST bucket %d: no SST/CONTINUE record at %d" % (k, ib - cb))
                continue
            cch, flags = struct.unpack_from("<HB", stream, ib)
            expected = strings[k * per_bucket]
            end = ib - cb + 4 + len(holder[1])
            if flags & 1:
                n = min(cch, (end - ib - 3) // 2)
                got = stream[ib + 3:ib + 3 + 2 * n].decode("utf-16-le", "surrogatepass")
            else:
                n = min(cch, end - ib - 3)
                got = stream[ib + 3:ib + 3 + n].decode("latin-1")
            units = len(expected.encode("utf-16-le", "surrogatepass")) // 2  # cch counts UTF-16 units
            if cch != units or not expected.startswith(got):
                faults.append("EXTSST bucket %d does not point at string %d" % (k, k * per_bucket))

    for pos, rtype, data in globals_:
        if rtype != 0x0085:
            continue
        sheet_pos = struct.unpack_from("<I", data, 0)[0]
        rtype_at, length = struct.unpack_from("<HH", stream, sheet_pos)
        dt = struct.unpack_from("<H", stream, sheet_pos + 6)[0]
        if rtype_at != 0x0809 or dt != 0x0010:
            faults.append("BOUNDSHEET points at %d, which is no worksheet BOF" % sheet_pos)
            continue
        sheet = records(stream, sheet_pos)
        sat = {p: (t, d) for p, t, d in sheet}
        for p, t, d in sheet:
            if len(d) > 8224:
                faults.append("record 0x%04X at %d is %d bytes long" % (t, p, len(d)))
        index = [r for r in sheet if r[1] == 0x020B]
        if not index:
            continue
        data = index[0][2]
        _, rw_mic, rw_mac, ib_xf = struct.unpack_from("<IIII", data, 0)
        dims = [r for r in sheet if r[1] == 0x0200]
        if dims and struct.unpack_from("<II", dims[0][2], 0) != (rw_mic, rw_mac):
            faults.append("INDEX rows %d..%d differ from DIMENSIONS" % (rw_mic, rw_mac))
        if sat.get(ib_xf, (None,))[0] != 0x0055:
            faults.append("INDEX does not point at DEFCOLWIDTH")
        rows_seen = 0
        for k in range((len(data) - 16) // 4):
            db = struct.unpack_from("<I", data, 16 + 4 * k)[0]
            if sat.get(db, (None,))[0] != 0x00D7:
                faults.append("INDEX entry %d: no DBCELL at %d" % (k, db))
                continue
            dbdata = sat[db][1]
            first_row = db - struct.unpack_from("<I", dbdata, 0)[0]
            if sat.get(first_row, (None,))[0] != 0x0208:
                faults.append("DBCELL at %d: no ROW record at %d" % (db, first_row))
                continue
            # The block's ROW records, in order, then their cells.
            row_numbers = []
            p = first_row
            while sat.get(p, (None,))[0] == 0x0208:
                row_numbers.append(struct.unpack_from("<H", sat[p][1], 0)[0])
                p += 4 + len(sat[p][1])
            offsets = struct.unpack_from("<%dH" % ((len(dbdata) - 4) // 2), dbdata, 4)
            if len(offsets) != len(row_numbers):
                faults.append("DBCELL at %d: %d offsets for %d rows" % (db, len(offsets), len(row_numbers)))
                continue
            cell_pos = first_row + 20
            for row, off in zip(row_numbers, offsets):
                cell_pos += off
                cell = sat.get(cell_pos)
                if cell is None or len(cell[1]) < 2 or struct.unpack_from("<H", cell[1], 0)[0] != row:
                    faults.append("DBCELL at %d: offset for row %d misses its first cell" % (db, row))
            rows_seen += len(row_numbers)
        total_rows = len([r for r in sheet if r[1] == 0x0208])
        if rows_seen != total_rows:
            faults.append("INDEX reaches %d of %d ROW records" % (rows_seen, total_rows))
    return faults


def complaints(log):
    """xlrd's warnings and notes, without its informational chatter."""
    keep = ("WARNING", "NOTE", "ERROR", "***", "!!!")
    return "".join(line + "\n" for line in log.splitlines() if any(k in line for k in keep))


def main(argv):
    path = argv[1]
    wanted = None
    dump_cells = True
    structure = False
    args = argv[2:]
    while args:
        arg = args.pop(0)
        if arg == "--cells":
            wanted = [n for n in args.pop(0).split(",") if n]
        elif arg == "--no-cells":
            dump_cells = False
        elif arg == "--check-structure":
            structure = True
    log = io.StringIO()
    try:
        book = xlrd.open_workbook(path, formatting_info=True, logfile=log, verbosity=1)
    except Exception as e:  # the test reports it
        json.dump({"error": "%s: %s" % (type(e).__name__, e), "log": log.getvalue()}, sys.stdout)
        return 1
    sheet = book.sheet_by_index(0)
    out = {
        "sheets": book.sheet_names(),
        "nrows": sheet.nrows,
        "ncols": sheet.ncols,
        "fontCount": len(book.font_list),
        "columnWidths": {column_name(c): info.width / 256.0 for c, info in sheet.colinfo_map.items()},
        "rowHeights": {str(r + 1): info.height / 20.0 for r, info in sheet.rowinfo_map.items()},
    }
    cells = {}
    if wanted is not None:
        for name in wanted:
            row, col = parse_name(name)
            cells[name] = cell_info(book, sheet, row, col)
    elif dump_cells:
        for row in range(sheet.nrows):
            for col in range(sheet.row_len(row)):
                cells[column_name(col) + str(row + 1)] = cell_info(book, sheet, row, col)
    out["cells"] = cells
    if structure:
        out["structure"] = check_structure(path)
    out["log"] = complaints(log.getvalue())
    json.dump(out, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
