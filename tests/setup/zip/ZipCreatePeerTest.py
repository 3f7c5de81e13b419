"""Source files for the creator's peer checks, and Python's zipfile reading of what it made.

  ZipCreatePeerTest.py make SOURCE_FOLDER
  ZipCreatePeerTest.py check ARCHIVE SOURCE_FOLDER PASSWORD DESCRIPTORS
PASSWORD is '' for none; DESCRIPTORS is 1 when every item must end in a data descriptor (an output
that cannot be rewound), 0 when only encrypted ones may.
"""
import gzip
import os
import random
import struct
import sys
import zipfile

FILES = ["text.txt", "random.bin", "inner.gz", "ro.txt"]
CHINESE = "\u4e2d\u6587/\u540d\u5b57.txt"
# name, kind: file, folder or memory
ITEMS = [(n, "file") for n in FILES] + [
    ("docs/", "folder"), ("docs/sub/", "folder"), ("mem/block.dat", "memory"),
    ("empty.txt", "memory"), (CHINESE, "memory"), ("empty-file.txt", "file")]
MEMORY = {
    "mem/block.dat": bytes(i * 7 % 251 for i in range(5000)),
    "empty.txt": b"",
    CHINESE: "\u4f60\u597d\uff0c\u4e16\u754c\r\n".encode("utf-8"),
}
FOLDER_ATTRIBUTES = 0x41C00010
MEMORY_ATTRIBUTES = 0x80000000


def make(src):
    r = random.Random(5)
    words = [bytes(r.choice(b"abcdefghij") for _ in range(r.randint(2, 8))) for _ in range(500)]
    text = b"\r\n".join(b" ".join(r.choice(words) for _ in range(10)) for _ in range(6000))
    contents = {
        "text.txt": text,
        "random.bin": r.randbytes(300000),
        "inner.gz": gzip.compress(text[:50000], mtime=0),
        "ro.txt": b"read only\r\n",
        "empty-file.txt": b"",
    }
    for name, data in contents.items():
        with open(os.path.join(src, name), "wb") as f:
            f.write(data)


class Checker:
    def __init__(self, archive, src, password, descriptors):
        self.raw = open(archive, "rb").read()
        self.zip = zipfile.ZipFile(archive)
        self.src = src
        self.password = password.encode() if password else None
        self.descriptors = descriptors
        self.failures = []

    def expect(self, what, expected, actual):
        if expected != actual:
            self.failures.append(f"{what}: expected {expected!r}, got {actual!r}")

    def source(self, name, kind):
        if kind == "file":
            return open(os.path.join(self.src, name), "rb").read()
        return MEMORY.get(name, b"")

    def attributes(self, name, kind):
        if kind == "folder":
            return FOLDER_ATTRIBUTES
        if kind == "memory":
            return MEMORY_ATTRIBUTES
        # Wine gives files the archive attribute, and read-only when no one may write them.
        writable = os.stat(os.path.join(self.src, name)).st_mode & 0o222
        return 0x81800020 if writable else 0x81000021

    def check_item(self, info, name, kind):
        what = name
        encrypted = self.password is not None and kind != "folder"
        stored = kind == "folder" or name.endswith(".gz")
        self.expect(f"{what} host and version", (11, 0x17, 20),
                    (info.create_system, info.create_version, info.extract_version))
        self.expect(f"{what} method", 0 if stored else 8, info.compress_type)
        flags = (9 if encrypted else 8 if self.descriptors else 0) | (0 if name.isascii() else 0x800)
        self.expect(f"{what} flags", flags, info.flag_bits)
        self.expect(f"{what} external attributes", self.attributes(name, kind), info.external_attr)
        data = self.source(name, kind)
        self.expect(f"{what} bytes", data, self.zip.read(info, pwd=self.password))
        if stored:
            self.expect(f"{what} compressed size", len(data) + (12 if encrypted else 0),
                        info.compress_size)
        self.check_extra_fields(info, name, kind)
        self.check_descriptor(info, encrypted or self.descriptors)

    def check_extra_fields(self, info, name, kind):
        at = info.header_offset
        name_length, extra_length = struct.unpack_from("<HH", self.raw, at + 26)
        local = self.raw[at + 30 + name_length:at + 30 + name_length + extra_length]
        self.expect(f"{name} local extra", (17, b"UT\x0d\x00\x07"), (len(local), local[:5]))
        self.expect(f"{name} central extra", b"UT\x05\x00\x07" + local[5:9], info.extra)
        if kind == "file":
            mtime = int(os.stat(os.path.join(self.src, name)).st_mtime)
            self.expect(f"{name} modification time", mtime, struct.unpack_from("<I", local, 5)[0])

    def check_descriptor(self, info, wanted):
        at = info.header_offset
        name_length, extra_length = struct.unpack_from("<HH", self.raw, at + 26)
        end = at + 30 + name_length + extra_length + info.compress_size
        found = self.raw[end:end + 4] == b"PK\x07\x08"
        self.expect(f"{info.filename} data descriptor", wanted, found)
        if found:
            self.expect(f"{info.filename} descriptor values",
                        (info.CRC, info.compress_size, info.file_size),
                        struct.unpack_from("<III", self.raw, end + 4))

    def run(self):
        self.expect("names", [n for n, _ in ITEMS], self.zip.namelist())
        for info, (name, kind) in zip(self.zip.infolist(), ITEMS):
            self.check_item(info, name, kind)
        text = self.zip.getinfo("text.txt")
        self.expect("DOS time of text.txt", (2021, 5, 6, 10, 20, 30), text.date_time)
        self.expect("no bytes after the end record", self.raw.rfind(b"PK\x05\x06"), len(self.raw) - 22)
        return self.failures


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2])
        return 0
    failures = Checker(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5] == "1").run()
    for failure in failures:
        print(f"{sys.argv[2]}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
