#!/usr/bin/env python3
"""Writes the key tables of src/core/keyboard/layouts/*.cpp with named constants.

Every KeyTemplate record of a table is one line of sixteen fields.  This tool
rewrites the fields that have names and leaves every other byte of the line
as it is:

  layoutMask, requireMask, excludeMask   LF_* bits joined by " | " (0 stays 0)
  code                                   SC_* for 0 and below, 'A'..'Z' and
                                         '0'..'9' for letters and digits,
                                         vk::* for other virtual keys, PK_*
                                         for program keys
  flags                                  KF_* bits (KF_ALTGR for Ctrl + Alt)
  layer                                  the layer number, with
                                         "LAYER_RECORD_FRAME0 | " when bit 15
                                         is set

The scan code, the strings, the floats, the scan group and the comment after
the record stay as written.  The names and their values are read from
src/common/key_codes.h and src/core/keyboard/layout_tables.h, and a field can
be written either way (a number or names), so running the tool again over
converted tables changes nothing.  Each written field is evaluated again and
compared with the value it replaces; a value without a name stops the tool
with the file and line, and nothing is written.

  python3 tools/name_table_fields.py           rewrite the tables
  python3 tools/name_table_fields.py --check   list the files that would
                                               change; exit status 1 if any
"""

import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
KEY_CODES_H = ROOT / "src/common/key_codes.h"
LAYOUT_TABLES_H = ROOT / "src/core/keyboard/layout_tables.h"
TABLES = sorted((ROOT / "src/core/keyboard/layouts").glob("*.cpp"))

FIELD_COUNT = 16
MASK_FIELDS = (0, 1, 2)
CODE_FIELD = 3
FLAGS_FIELD = 9
LAYER_FIELD = 10

# A record line: four spaces, the braced fields, a comma and a comment.
RECORD = re.compile(r"^(    \{)(.*)(\},\s*//.*)$")
# One field: a wide string literal, a character literal or anything up to the
# next comma.
FIELD = re.compile(r"""\s*(L"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)'|[^,]+?)\s*(?:,|$)""")
ENUM_ENTRY = re.compile(r"^\s*(\w+)\s*=\s*(-?(?:0[xX][0-9A-Fa-f]+|\d+))\s*,")


class TableError(Exception):
    pass


def read_enum(path, start, prefix=""):
    """Entries NAME = number of the enum (or namespace) that opens on the
    first line matching start, up to its closing brace."""
    names = {}
    inside = False
    for line in path.read_text(encoding="utf-8").splitlines():
        if not inside:
            inside = re.match(start, line) is not None
            continue
        if line.startswith("}"):
            break
        m = ENUM_ENTRY.match(line)
        if m:
            names[prefix + m.group(1)] = int(m.group(2), 0)
    if not names:
        raise SystemExit(f"{path}: no entries found after {start!r}")
    return names


class Names:
    def __init__(self):
        self.sc = read_enum(LAYOUT_TABLES_H, r"enum StructureCode\b")
        self.lf = read_enum(LAYOUT_TABLES_H, r"enum LayoutFlag\b")
        layers = read_enum(LAYOUT_TABLES_H, r"enum : uint32_t \{\s*$")
        self.frame0 = layers["LAYER_RECORD_FRAME0"]
        self.vk = read_enum(KEY_CODES_H, r"namespace vk \{", "vk::")
        self.pk = read_enum(KEY_CODES_H, r"enum ProgramKey\b")
        self.kf = read_enum(KEY_CODES_H, r"enum KeyFlag\b")
        self.values = {**self.sc, **self.lf, **self.vk, **self.pk, **self.kf,
                       "LAYER_RECORD_FRAME0": self.frame0}
        # Names by value; the key flags' masks and AltGr are groups of bits,
        # not bits of their own.
        self.sc_by_value = self.by_value(self.sc)
        self.vk_by_value = self.by_value(self.vk)
        self.pk_by_value = self.by_value(self.pk)
        self.lf_bits = self.single_bits(self.lf)
        self.kf_bits = self.single_bits(
            {n: v for n, v in self.kf.items() if not n.startswith("KF_MASK_") and n != "KF_ALTGR"})
        self.kf_altgr = self.kf["KF_ALTGR"]

    @staticmethod
    def by_value(names):
        out = {}
        for name, value in names.items():
            if value in out:
                raise SystemExit(f"{name} and {out[value]} have the same value {value:#x}")
            out[value] = name
        return out

    def single_bits(self, names):
        bits = self.by_value(names)
        for value, name in bits.items():
            if value <= 0 or value & (value - 1):
                raise SystemExit(f"{name} = {value:#x} is not a single bit")
        return bits

    def evaluate(self, text):
        """Value of a field written as a number, a character literal or names
        joined by |."""
        value = 0
        for term in (t.strip() for t in text.split("|")):
            if re.fullmatch(r"-?(0[xX][0-9A-Fa-f]+|\d+)", term):
                value |= int(term, 0)
            elif re.fullmatch(r"'[^'\\]'", term):
                value |= ord(term[1])
            elif term in self.values:
                value |= self.values[term]
            else:
                raise TableError(f"cannot read {text!r}")
        return value

    def bits(self, value, bits, what):
        parts = [name for bit, name in sorted(bits.items()) if value & bit]
        rest = value & ~sum(bit for bit in bits if value & bit)
        if rest:
            raise TableError(f"{what} {value:#x}: bits {rest:#x} have no name")
        return parts

    def mask(self, value):
        return " | ".join(self.bits(value, self.lf_bits, "mask")) if value else "0"

    def code(self, value):
        if value <= 0:
            name = self.sc_by_value.get(value)
        elif ord("A") <= value <= ord("Z") or ord("0") <= value <= ord("9"):
            name = f"'{chr(value)}'"
        elif value <= 0xFF:
            name = self.vk_by_value.get(value)
        else:
            name = self.pk_by_value.get(value)
        if name is None:
            raise TableError(f"code {value:#x} has no name")
        return name

    def flags(self, value):
        if not value:
            return "0"
        parts = []
        if value & self.kf_altgr == self.kf_altgr:
            parts.append("KF_ALTGR")
            value &= ~self.kf_altgr
        parts += self.bits(value, self.kf_bits, "flags")
        # KF_ALTGR sits where its lowest bit would.
        return " | ".join(sorted(parts, key=lambda n: self.kf[n] & -self.kf[n]))

    def layer(self, value):
        if value & self.frame0:
            rest = value & ~self.frame0
            return f"LAYER_RECORD_FRAME0 | {rest}" if rest else "LAYER_RECORD_FRAME0"
        return str(value)


def split_fields(body):
    fields = []
    pos = 0
    while pos < len(body):
        m = FIELD.match(body, pos)
        if not m or m.end() == pos:
            raise TableError(f"cannot split the fields at {body[pos:]!r}")
        fields.append(m.group(1))
        pos = m.end()
    if len(fields) != FIELD_COUNT:
        raise TableError(f"{len(fields)} fields instead of {FIELD_COUNT}")
    return fields


def convert_record(fields, names):
    out = list(fields)
    writers = {CODE_FIELD: names.code, FLAGS_FIELD: names.flags, LAYER_FIELD: names.layer}
    writers.update({i: names.mask for i in MASK_FIELDS})
    for i, write in writers.items():
        value = names.evaluate(fields[i])
        text = write(value)
        if names.evaluate(text) != value:
            raise TableError(f"field {i}: {text!r} does not read back as {value:#x}")
        out[i] = text
    return out


def convert_file(path, names):
    lines = path.read_text(encoding="utf-8").splitlines(keepends=True)
    fenced = False
    records = 0
    for n, line in enumerate(lines):
        stripped = line.strip()
        if stripped == "// clang-format off":
            fenced = True
        elif stripped == "// clang-format on":
            fenced = False
        m = RECORD.match(line.rstrip("\n"))
        if not m:
            continue
        if not fenced:
            raise SystemExit(f"{path}:{n + 1}: record outside the clang-format fence")
        try:
            fields = convert_record(split_fields(m.group(2)), names)
        except TableError as e:
            raise SystemExit(f"{path}:{n + 1}: {e}")
        lines[n] = m.group(1) + ", ".join(fields) + m.group(3) + "\n"
        records += 1
    if not records:
        raise SystemExit(f"{path}: no records found")
    return "".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="only list the files that would change")
    args = parser.parse_args()
    names = Names()
    changed = []
    for path in TABLES:
        text = convert_file(path, names)
        if text != path.read_text(encoding="utf-8"):
            changed.append(path)
            if not args.check:
                path.write_text(text, encoding="utf-8")
    for path in changed:
        print(("would change " if args.check else "rewrote ") + str(path.relative_to(ROOT)))
    return 1 if args.check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
