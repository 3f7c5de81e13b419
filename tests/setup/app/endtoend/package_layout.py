"""Reads an installer package (resource BIN 130): the version field and the six entries, each with
its name, where its length field and data lie, and its bytes."""
import struct
from dataclasses import dataclass

MAGIC_LENGTH = 9
ENTRY_COUNT = 6


@dataclass
class Entry:
    name: str
    offset: int        # where the entry's name length lies
    data_offset: int   # where its data begins
    size: int
    data: bytes


@dataclass
class Layout:
    version: str
    entries: list


def read_layout(data):
    at = MAGIC_LENGTH
    (field,) = struct.unpack_from("<I", data, at)
    version = data[at + 4:at + 4 + field].split(b"\0")[0].decode("ascii")
    at += 4 + field
    entries = []
    for _ in range(ENTRY_COUNT):
        offset = at
        (name_length,) = struct.unpack_from("<I", data, at)
        name = data[at + 4:at + 4 + name_length].decode("ascii")
        at += 4 + name_length
        (size,) = struct.unpack_from("<I", data, at)
        at += 4
        entries.append(Entry(name, offset, at, size, data[at:at + size]))
        at += size
    return Layout(version, entries)


def read_package(path):
    with open(path, "rb") as f:
        return read_layout(f.read())
