"""What an install of a package must leave on disk, read from the package itself with peer tools:
the package entries, the zip items inside its three LZMA entries (Python's lzma and zipfile) with
the attributes and times a Windows extraction gives them, and the control files inside its cabinet
(cabextract)."""
import datetime
import io
import lzma
import os
import struct
import subprocess
import tempfile
import zipfile
from dataclasses import dataclass

from package_layout import read_package

ARCHIVES = ["Marn1.bin", "Tiravo.bin", "Pirvona.bin"]          # in the order they are unpacked
CONTROL_FILES = ["qorvan2.ocx", "qorvan2.cab", "qorvan2.inf", "Dovek14.dll"]
DOS_HOSTS = (0, 7, 11, 14)
READONLY, HIDDEN, SYSTEM, DIRECTORY, ARCHIVE = 0x1, 0x2, 0x4, 0x10, 0x20
EPOCH_DIFFERENCE = 11644473600
TICKS = 10 ** 7


@dataclass
class Item:
    name: str
    data: bytes
    attributes: int    # as Windows reports the extracted file
    write_time: int    # FILETIME ticks (100 ns since 1601, UTC)


def item_attributes(info):
    external = info.external_attr
    if info.create_system in DOS_HOSTS:
        found = external & (READONLY | HIDDEN | SYSTEM | DIRECTORY | ARCHIVE)
    else:
        found = ARCHIVE | (DIRECTORY if external & (1 << 30) else 0) | (0 if external & (1 << 23) else READONLY)
    return found | ARCHIVE   # a new file always carries the archive bit


def local_extra(zip_bytes, info):
    name_length, extra_length = struct.unpack_from("<HH", zip_bytes, info.header_offset + 26)
    start = info.header_offset + 30 + name_length
    return zip_bytes[start:start + extra_length]


def unix_modify_time(extra):
    """The modification time of the first extended-timestamp block ("UT"), or None."""
    at = 0
    while at + 4 <= len(extra):
        tag, size = extra[at:at + 2], struct.unpack_from("<H", extra, at + 2)[0]
        data = extra[at + 4:at + 4 + size]
        if tag == b"UT":
            return struct.unpack_from("<I", data, 1)[0] if len(data) >= 5 and data[0] & 1 else None
        at += 4 + size
    return None


def local_bias_ticks():
    """How far UTC is ahead of local time now: Windows converts every local file time with it."""
    offset = datetime.datetime.now().astimezone().utcoffset()
    return -int(offset.total_seconds()) * TICKS


def write_time(zip_bytes, info):
    unix_time = unix_modify_time(local_extra(zip_bytes, info))
    if unix_time is not None:
        return (unix_time + EPOCH_DIFFERENCE) * TICKS
    local = datetime.datetime(*info.date_time) - datetime.datetime(1601, 1, 1)
    return (local.days * 86400 + local.seconds) * TICKS + local_bias_ticks()


def archive_zip(compressed):
    return lzma.decompress(compressed, format=lzma.FORMAT_ALONE)


def archive_items(compressed):
    zip_bytes = archive_zip(compressed)
    with zipfile.ZipFile(io.BytesIO(zip_bytes)) as archive:
        return [Item(info.filename, archive.read(info), item_attributes(info), write_time(zip_bytes, info))
                for info in archive.infolist()]


def cabinet_files(cabinet):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "qorvan2.cab")
        with open(path, "wb") as f:
            f.write(cabinet)
        subprocess.run(["cabextract", "-q", "-d", os.path.join(folder, "out"), path], check=True)
        out = os.path.join(folder, "out")
        return {name: open(os.path.join(out, name), "rb").read() for name in os.listdir(out)}


class ExpectedInstall:
    def __init__(self, package_path):
        layout = read_package(package_path)
        self.version = layout.version
        self.entries = {entry.name: entry.data for entry in layout.entries}
        self.archives = {archive: archive_items(self.entries[archive]) for archive in ARCHIVES}
        items = {}
        for archive in ARCHIVES:
            for item in self.archives[archive]:
                items[item.name.lower()] = item
        self.items = list(items.values())
        files = cabinet_files(self.entries["qorvan2.cab"])
        self.control_files = {name: files[name] for name in CONTROL_FILES if name in files}
        self.control_files["qorvan2.cab"] = self.entries["qorvan2.cab"]
