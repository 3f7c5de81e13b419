"""Archive shapes for the zip reader's tests, used by make-zip-fixtures.py:

  overlapping-item bombs (every central entry on one local item; local headers quoted in the
  previous item's data) and an item whose data runs into the central directory, each checked with
  Info-ZIP's unzip, which must call them overlapped;
  archives with junk before and after them, which unzip must test as sound;
  archives of methods the reader cannot decode, made by 7-Zip and listed by Python's zipfile;
  empty archives (only the end record) from Info-ZIP and Python's zipfile;
  item names without the UTF-8 flag: UTF-8 bytes and code page 936 bytes (Info-ZIP over files
  with such names).
"""
import os
import random
import shutil
import struct
import subprocess
import zipfile
import zlib

DOS_STAMP = 0x3021  # time field of the byte-built items (the date field is 0)


def raw_deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def local_header(name, method, crc, csize, usize, flags=0, extra=b""):
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, 0, DOS_STAMP, crc, csize, usize,
                       len(name), len(extra)) + name + extra


def central_header(name, method, crc, csize, usize, offset, flags=0, extra=b"", host=0, external=0x20):
    return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, (host << 8) | 20, 20, flags, method, 0, DOS_STAMP,
                       crc, csize, usize, len(name), len(extra), 0, 0, 0, external, offset) + name + extra


def end_record(count, cd_size, cd_offset, comment=b""):
    return struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, cd_size, cd_offset, len(comment)) + comment


def with_directory(body, entries):
    """entries: (name, method, crc, csize, usize, offset) for each central header."""
    central = b"".join(central_header(*e) for e in entries)
    return body + central + end_record(len(entries), len(central), len(body))


def unzip_test(path):
    done = subprocess.run(["unzip", "-tq", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return done.returncode, done.stdout.decode("latin-1")


def expect_overlap_verdict(path, overlapped):
    rc, text = unzip_test(path)
    said = "overlapped components" in text
    if said != overlapped or (not overlapped and rc not in (0, 1)):
        raise SystemExit("unzip disagrees about %s (rc %d): %s" % (path, rc, text))


# --- overlapping items ------------------------------------------------------------------------------
PAYLOAD = b"\0" * (1 << 20)


def full_overlap_bomb(count):
    """One local item; every central entry points at it (names of the same length)."""
    crc, data = zlib.crc32(PAYLOAD), raw_deflate(PAYLOAD)
    body = local_header(b"00", 8, crc, len(data), len(PAYLOAD)) + data
    return with_directory(body, [(b"%02d" % i, 8, crc, len(data), len(PAYLOAD), 0) for i in range(count)])


def quoted_overlap_bomb(count):
    """Item i's data is a stored block quoting item i+1's local header, then item i+1's data; the
    last item holds the payload."""
    data, prefix, header, entries = raw_deflate(PAYLOAD), b"", None, []
    for i in reversed(range(count)):
        if header is not None:
            data = b"\0" + struct.pack("<HH", len(header), len(header) ^ 0xFFFF) + header + data
            prefix = header + prefix
        crc = zlib.crc32(PAYLOAD, zlib.crc32(prefix))
        usize = len(prefix) + len(PAYLOAD)
        header = local_header(b"%02d" % i, 8, crc, len(data), usize)
        entries.insert(0, [b"%02d" % i, 8, crc, len(data), usize, 0])
    offset = 0
    for e in entries:
        e[5] = offset
        offset += len(local_header(e[0], 8, e[2], e[3], e[4])) + 5
    return with_directory(header + data, [tuple(e) for e in entries])


def data_over_directory():
    """A stored item whose stated size takes in the first 16 bytes of the central directory."""
    name, data = b"over.txt", b"ordinary bytes\r\n"
    cd_start = 30 + len(name) + len(data)
    probe = central_header(name, 0, 0, 0, 0, 0)[:16]  # signature, versions, flags, method, time, date
    stored = data + probe
    crc = zlib.crc32(stored)
    body = local_header(name, 0, crc, len(stored), len(stored)) + data
    assert len(body) == cd_start
    archive = with_directory(body, [(name, 0, crc, len(stored), len(stored), 0)])
    assert archive[cd_start:cd_start + 16] == probe
    return archive


def overlap_archives(folder):
    os.makedirs(folder)
    for name, data in [("full-overlap.zip", full_overlap_bomb(12)), ("quoted-overlap.zip", quoted_overlap_bomb(12)),
                       ("data-over-directory.zip", data_over_directory())]:
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        expect_overlap_verdict(path, True)


def junk_archives(interop, expect_like):
    """Archives of the interop set with junk before, after, and on both sides."""
    sound = open(os.path.join(interop, "python-dos.zip"), "rb").read()
    lead, trail = b"MZ leading junk\0" * 64, b"\0trailing junk\r\n" * 40
    for name, data in [("junk-leading.zip", lead + sound), ("junk-trailing.zip", sound + trail),
                       ("junk-both.zip", lead + sound + trail)]:
        path = os.path.join(interop, name)
        with open(path, "wb") as f:
            f.write(data)
        expect_overlap_verdict(path, False)
        expect_like(name, "python-dos.zip")


# --- methods the reader cannot decode ---------------------------------------------------------------
def method_archives(folder, base_time):
    """7-Zip archives of two files (one compressible, one not, which 7-Zip stores) in each method;
    methods.txt: archive|password|name|size|packed|attributes|modify|extractable|content."""
    os.makedirs(folder)
    tree = os.path.join(folder, "tree")
    os.makedirs(tree)
    files = {"words.txt": b"a line that packs well\r\n" * 2000, "noise.bin": random.Random(11).randbytes(3000)}
    for name, data in files.items():
        with open(os.path.join(tree, name), "wb") as f:
            f.write(data)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        os.utime(os.path.join(tree, name), (base_time, base_time))
    lines = []
    for archive, options, password in [("deflate64.zip", ["-mm=Deflate64"], "-"), ("lzma.zip", ["-mm=LZMA"], "-"),
                                       ("ppmd.zip", ["-mm=PPMd"], "-"), ("bzip2.zip", ["-mm=BZip2"], "-"),
                                       ("aes256.zip", ["-mem=AES256", "-pSecret7"], "Secret7")]:
        path = os.path.join(folder, archive)
        subprocess.run(["7z", "a", "-tzip", "-bd"] + options + [path] + sorted(files), cwd=tree, check=True,
                       stdout=subprocess.DEVNULL)
        for info in zipfile.ZipFile(path).infolist():
            extractable = info.compress_type in (0, 8)
            mode = info.external_attr >> 16
            attributes = 0x20 | (0 if mode & 0o200 else 0x01)
            lines.append("|".join([archive, password, info.filename, str(info.file_size), str(info.compress_size),
                                   "0x%x" % attributes, "L:%d-%d-%d-%d-%d-%d" % info.date_time,
                                   "1" if extractable else "0", info.filename]))
    shutil.rmtree(tree)
    with open(os.path.join(folder, "methods.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


# --- empty archives and names ----------------------------------------------------------------------
def empty_archives(folder):
    os.makedirs(folder)
    work = os.path.join(folder, "work")
    os.makedirs(work)
    with open(os.path.join(work, "gone.txt"), "wb") as f:
        f.write(b"added, then deleted\n")
    path = os.path.join(folder, "infozip-empty.zip")
    subprocess.run(["zip", "-q", path, "gone.txt"], cwd=work, check=True)
    subprocess.run(["zip", "-qd", path, "gone.txt"], cwd=work, check=True)
    shutil.rmtree(work)
    with zipfile.ZipFile(os.path.join(folder, "python-empty.zip"), "w"):
        pass
    with zipfile.ZipFile(os.path.join(folder, "python-empty-comment.zip"), "w") as z:
        z.comment = b"an archive of nothing"
    for name in ("infozip-empty.zip", "python-empty.zip"):
        assert os.path.getsize(os.path.join(folder, name)) == 22, name
    other_disk = struct.pack("<IHHHHIIH", 0x06054B50, 1, 0, 0, 0, 0, 0, 0)
    damaged = [("claims-one-item.zip", end_record(1, 0, 0)), ("claims-directory.zip", end_record(0, 46, 0)),
               ("directory-offset.zip", end_record(0, 0, 5)), ("other-disk.zip", other_disk),
               ("short.zip", end_record(0, 0, 0)[:21])]
    for name, data in damaged:
        with open(os.path.join(folder, "damaged-" + name), "wb") as f:
            f.write(data)


GBK_NAME = "\u4e2d\u6587\u8bf4\u660e.txt"


def name_archives(folder):
    """Info-ZIP over files whose names are UTF-8 bytes and code page 936 bytes: it stores the bytes
    as they are, without the UTF-8 flag. Python's zipfile reads the second back as code page 936."""
    os.makedirs(folder)
    for archive, raw in [("infozip-utf8-noflag.zip", "\u4e2d\u6587.txt".encode("utf-8")),
                         ("infozip-cp936.zip", GBK_NAME.encode("gbk"))]:
        work = os.path.join(folder, "work").encode()
        os.makedirs(work)
        with open(os.path.join(work, raw), "wb") as f:
            f.write(b"named in another code page\r\n")
        subprocess.run([b"zip", b"-q", os.path.join(folder, archive).encode(), raw], cwd=work, check=True,
                       env=dict(os.environ, LC_ALL="C"))
        shutil.rmtree(work)
        info = zipfile.ZipFile(os.path.join(folder, archive)).infolist()[0]
        assert info.flag_bits & 0x800 == 0, archive
    with zipfile.ZipFile(os.path.join(folder, "infozip-cp936.zip"), metadata_encoding="gbk") as z:
        assert z.namelist() == [GBK_NAME]
