"""Writes a damaged copy of an installer package: make-damaged-package.py KIND IN OUT
  cut          the package ends in the middle of the data of entry 3
  huge-data    entry 3 claims 0x7FFFFFF0 bytes of data
  huge-name    entry 4 claims a name of 0xFFFFFFFF bytes
  huge-version the version field claims 0x7FFFFFFF bytes"""
import struct
import sys

from package_layout import read_layout


def damaged(kind, data):
    layout = read_layout(data)
    third, fourth = layout.entries[2], layout.entries[3]
    if kind == "cut":
        return data[:third.data_offset + third.size // 2]
    if kind == "huge-data":
        return patch(data, third.data_offset - 4, 0x7FFFFFF0)
    if kind == "huge-name":
        return patch(data, fourth.offset, 0xFFFFFFFF)
    if kind == "huge-version":
        return patch(data, 9, 0x7FFFFFFF)
    raise SystemExit(f"unknown damage: {kind}")


def patch(data, offset, value):
    return data[:offset] + struct.pack("<I", value) + data[offset + 4:]


if __name__ == "__main__":
    kind, source, target = sys.argv[1:4]
    with open(source, "rb") as f:
        original = f.read()
    with open(target, "wb") as f:
        f.write(damaged(kind, original))
