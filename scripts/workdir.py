"""What a working directory of the program holds, for the scripts that make one."""
import datetime
import os
import struct


def write_odbc_ini(directory, database="ulksql.db"):
    """An odbc.ini that points the data source "ulksql" at a SQLite database in directory."""
    with open(os.path.join(directory, "odbc.ini"), "w") as f:
        f.write(f"[ulksql]\nDriver=SQLite3\nDatabase={os.path.join(directory, database)}\n")


def write_dbf(path, fields, records):
    """A dBase table with Windows-1252 texts: fields are (name, type C or N, width, decimals)."""
    header_len = 32 + 32 * len(fields) + 1
    record_len = 1 + sum(f[2] for f in fields)
    today = datetime.date.today()
    out = bytearray(struct.pack("<BBBBIHH20x", 0x03, today.year - 1900, today.month, today.day,
                                len(records), header_len, record_len))
    out[29] = 0x03  # code page: Windows-1252
    for name, kind, width, decimals in fields:
        out += struct.pack("<11sc4xBB14x", name.encode(), kind.encode(), width, decimals)
    out += b"\r"
    for record in records:
        out += b" "
        for (name, kind, width, decimals), value in zip(fields, record):
            text = f"{value:>{width}.{decimals}f}" if kind == "N" else f"{value:<{width}}"
            out += text.encode("cp1252")[:width]
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


def write_model_tables(directory):
    """The attribute table that both paths require, and the copy-model table."""
    write_dbf(os.path.join(directory, "QV_ATT.DBF"), [("ATT_NAME", "C", 10, 0), ("ATT_TYPE", "C", 1, 0)],
              [("UsuaCod", "N"), ("EscaCod", "N")])
    write_dbf(os.path.join(directory, "QV_CMDL.DBF"), [("MODEL_NUM", "N", 5, 0)], [])
