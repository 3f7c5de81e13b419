#!/usr/bin/env python3
"""Makes the zip reader's test archives in OUT (argument 1):

  interop/*.zip      archives made by Info-ZIP zip, 7-Zip and Python's zipfile
  interop.txt        what each of their items must extract to, one line each:
                     archive|password|name|attributes|modify|access|create|content
                     times are U:<unix seconds> or L:<year-month-day-hour-minute-second> (a DOS time,
                     local); content is a file under content/, or - for a folder
  content/           the original files
  hostile/*.zip      damaged and malicious archives, built byte by byte
  hostile.txt        archive|expectation for each: refuse (item 0 must not be extracted), inside:<path>
                     (item 0 lands there under the extraction folder), fail (no item is extracted)
  overlap/, methods/, empty/, names/ and the junk-wrapped interop archives: see zip_shapes.py
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import time
import zipfile

import zip_shapes

OUT = os.path.abspath(sys.argv[1])
INTEROP = os.path.join(OUT, "interop")
CONTENT = os.path.join(OUT, "content")
HOSTILE = os.path.join(OUT, "hostile")
BASE_TIME = 1262347384  # 2010-01-01 12:03:04 UTC, an even second
ARCHIVE, READONLY, HIDDEN, SYSTEM, FOLDER = 0x20, 0x01, 0x02, 0x04, 0x10

manifest = []


def local(t):
    lt = time.localtime(t)
    return "L:%d-%d-%d-%d-%d-%d" % lt[:6]


def expect_like(archive, model):
    """Expects of `archive` what is expected of `model`."""
    for row in list(manifest):
        if row.startswith(model + "|"):
            manifest.append(archive + row[len(model):])


def expect(archive, name, attributes, modify, access, create, content, password="-"):
    manifest.append("|".join([archive, password, name, "0x%x" % attributes, modify, access, create, content]))


# --- source tree for the peer tools -----------------------------------------------------------------
# (relative path, bytes or None for a folder, read-only)
def source_files():
    r = random.Random(5)
    text = b"".join(b"line %d of a component file for the installer\r\n" % i for i in range(9000))
    return [
        ("text.txt", text, False),
        ("random.bin", bytes(r.getrandbits(8) for _ in range(70000)), False),
        ("readonly.txt", b"do not change me\r\n", True),
        ("empty.txt", b"", False),
        ("sub", None, False),
        ("sub/dir", None, False),
        ("sub/dir/deep.txt", b"deep inside\r\n" * 100, False),
    ]


def build_tree():
    tree = os.path.join(OUT, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    os.makedirs(tree)
    stamps = {}
    for i, (rel, data, _) in enumerate(source_files()):
        path = os.path.join(tree, rel)
        if data is None:
            os.makedirs(path, exist_ok=True)
        else:
            with open(path, "wb") as f:
                f.write(data)
            with open(os.path.join(CONTENT, rel.replace("/", "_")), "wb") as f:
                f.write(data)
        stamps[rel] = (BASE_TIME + 1000 * i + 86400 * 30, BASE_TIME + 1000 * i)  # (access, modify)
    for rel, data, readonly in source_files():
        if readonly:
            os.chmod(os.path.join(tree, rel), 0o444)
    return tree, stamps


# Reading a file moves its access time on (relatime): each peer run gets the stamps again.
def restamp(tree, stamps):
    for rel, _, _ in reversed(source_files()):  # folders after what they hold
        os.utime(os.path.join(tree, rel), stamps[rel])


def expect_tree(archive, stamps, times, password="-"):
    for rel, data, readonly in source_files():
        access, modify = stamps[rel]
        folder = data is None
        attributes = ARCHIVE | (FOLDER if folder else 0) | (READONLY if readonly else 0)
        if times == "ut":
            m, a, c = "U:%d" % modify, "U:%d" % access, local(modify)
        else:
            m = a = c = local(modify)
        name = rel + "/" if folder else rel
        expect(archive, name, attributes, m, a, c, "-" if folder else rel.replace("/", "_"), password)


def run(cmd, cwd):
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL)


def peer_archives():
    tree, stamps = build_tree()
    names = [rel for rel, _, _ in source_files()]
    peers = [
        ("infozip-deflate.zip", ["zip", "-q"], "ut", "-"),
        ("infozip-store.zip", ["zip", "-q", "-0"], "ut", "-"),
        ("infozip-password.zip", ["zip", "-q", "-P", "Secret7"], "ut", "Secret7"),
        ("infozip-noextra.zip", ["zip", "-q", "-X"], "dos", "-"),
    ]
    for archive, cmd, times, password in peers:
        restamp(tree, stamps)
        run(cmd + [os.path.join(INTEROP, archive)] + names, tree)
        expect_tree(archive, stamps, times, password)
    sevens = [
        ("7zip-deflate.zip", ["7z", "a", "-tzip", "-bd"], "-"),
        ("7zip-zipcrypto.zip", ["7z", "a", "-tzip", "-bd", "-mem=ZipCrypto", "-pSecret7"], "Secret7"),
    ]
    top = [rel for rel in names if "/" not in rel]  # 7-Zip adds a folder with what it holds
    for archive, cmd, password in sevens:
        restamp(tree, stamps)
        run(cmd + [os.path.join(INTEROP, archive)] + top, tree)
        expect_tree(archive, stamps, "dos", password)
    os.chmod(os.path.join(tree, "readonly.txt"), 0o644)
    shutil.rmtree(tree)


# --- archives written with Python's zipfile ----------------------------------------------------------
def content(name, data):
    with open(os.path.join(CONTENT, name), "wb") as f:
        f.write(data)
    return name


def python_item(z, name, data, host, external, when=(2004, 5, 6, 7, 8, 10), extra=b"", method=zipfile.ZIP_DEFLATED):
    info = zipfile.ZipInfo(name, when)
    info.create_system = host
    info.external_attr = external
    info.compress_type = method
    info.extra = extra
    z.writestr(info, data)


def dos_time(when):
    return "L:%d-%d-%d-%d-%d-%d" % when


def python_archives():
    when = (2004, 5, 6, 7, 8, 10)
    L = dos_time(when)
    path = os.path.join(INTEROP, "python-dos.zip")
    with zipfile.ZipFile(path, "w") as z:
        for name, external, attributes, method in [
            ("dos/plain.txt", 0x20, 0x20, zipfile.ZIP_DEFLATED),
            ("dos/readonly.txt", 0x21, 0x21, zipfile.ZIP_STORED),
            ("dos/hidden.txt", 0x22, 0x22, zipfile.ZIP_DEFLATED),
            ("dos/system.txt", 0x24, 0x24, zipfile.ZIP_DEFLATED),
            ("dos/unix-bits.txt", 0x81800020, 0x20, zipfile.ZIP_DEFLATED),
        ]:
            data = ("DOS item %s\r\n" % name).encode() * 50
            python_item(z, name, data, 0, external, when, method=method)
            expect("python-dos.zip", name, attributes, L, L, L, content(name.replace("/", "_"), data))
        python_item(z, "dos/folder/", b"", 0, 0x10, when, method=zipfile.ZIP_STORED)
        expect("python-dos.zip", "dos/folder/", 0x10, L, L, L, "-")

    path = os.path.join(INTEROP, "python-unix.zip")
    with zipfile.ZipFile(path, "w") as z:
        for name, mode, attributes in [
            ("unix/writable.txt", 0o100644, 0x20),
            ("unix/readonly.txt", 0o100444, 0x21),
            ("unix/script.sh", 0o100755, 0x20),
        ]:
            data = ("unix item %s\n" % name).encode() * 40
            python_item(z, name, data, 3, mode << 16, when)
            expect("python-unix.zip", name, attributes, L, L, L, content(name.replace("/", "_"), data))
        python_item(z, "unix/dir/", b"", 3, (0o40755 << 16) | 0x10, when, method=zipfile.ZIP_STORED)
        expect("python-unix.zip", "unix/dir/", 0x30, L, L, L, "-")

    m, a, c = BASE_TIME + 10, BASE_TIME + 2000, BASE_TIME - 5000
    ut_all = b"UT" + struct.pack("<HBiii", 13, 7, m, a, c)
    ut_modify = b"UT" + struct.pack("<HBi", 5, 1, m)
    ut_short = b"UT" + struct.pack("<HBi", 5, 7, m)  # says three times, holds one
    ut_second = struct.pack("<HH", 0xCAFE, 6) + b"abcdef" + b"UT" + struct.pack("<HBii", 9, 3, m, a)
    path = os.path.join(INTEROP, "python-ut.zip")
    with zipfile.ZipFile(path, "w") as z:
        for name, extra, times in [
            ("ut/all.txt", ut_all, ("U:%d" % m, "U:%d" % a, "U:%d" % c)),
            ("ut/modify.txt", ut_modify, ("U:%d" % m, L, L)),
            ("ut/short.txt", ut_short, ("U:%d" % m, L, L)),
            ("ut/second-block.txt", ut_second, ("U:%d" % m, "U:%d" % a, L)),
        ]:
            data = ("timestamped %s\n" % name).encode()
            python_item(z, name, data, 3, 0o100644 << 16, when, extra)
            expect("python-ut.zip", name, 0x20, times[0], times[1], times[2], content(name.replace("/", "_"), data))

    path = os.path.join(INTEROP, "python-utf8.zip")
    name = "utf8/\u4e2d\u6587-\u00fc.txt"
    with zipfile.ZipFile(path, "w") as z:
        python_item(z, name, b"unicode name\n", 3, 0o100644 << 16, when)
    expect("python-utf8.zip", name, 0x20, L, L, L, content("utf8.txt", b"unicode name\n"))

    path = os.path.join(INTEROP, "python-names.zip")
    with zipfile.ZipFile(path, "w") as z:
        for raw, cleaned in [
            ("C:\\tools\\a.txt", "tools\\a.txt"),
            ("\\abs\\b.txt", "abs\\b.txt"),
            ("x/../y.txt", "y.txt"),
            ("a\\b\\..\\c.txt", "c.txt"),
            ("sub/dir/f.txt", "sub/dir/f.txt"),
            ("README.TXT", "README.TXT"),
        ]:
            data = ("item stored as %s\r\n" % raw).encode()
            python_item(z, raw, data, 0, 0x20, when)
            expect("python-names.zip", cleaned, 0x20, L, L, L, content("names-%d.txt" % len(manifest), data))

    with zipfile.ZipFile(os.path.join(INTEROP, "python-empty.zip"), "w"):
        pass
    with zipfile.ZipFile(os.path.join(INTEROP, "python-empty-item.zip"), "w") as z:
        python_item(z, "nothing.txt", b"", 3, 0o100644 << 16, when)
    expect("python-empty-item.zip", "nothing.txt", 0x20, L, L, L, content("nothing.txt", b""))


# --- hostile archives, byte by byte -----------------------------------------------------------------
def raw_zip(entries, **damage):
    """entries: dicts with name (bytes), data, and optional method, flags, external, host, crc, csize,
    usize, local_extra, local_offset, central_extra. damage: count, cd_offset, cd_size, comment_length, cut."""
    import zlib
    body = b""
    central = b""
    for e in entries:
        data = e.get("data", b"")
        method = e.get("method", 0)
        stored = data if method != 8 else zlib.compress(data)[2:-4]
        stored = e.get("stored", stored)
        crc = e.get("crc", zlib.crc32(data))
        csize = e.get("csize", len(stored))
        usize = e.get("usize", len(data))
        name = e["name"]
        extra = e.get("local_extra", b"")
        offset = e.get("local_offset", len(body))
        local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, e.get("flags", 0), method, 0, 0x3021,
                            crc, csize, usize, len(name), e.get("local_extra_length", len(extra)))
        body += local + name + extra + stored
        version = (e.get("host", 0) << 8) | 20
        central_extra = e.get("central_extra", b"")
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, version, 20, e.get("flags", 0), method, 0,
                               0x3021, crc, csize, usize, len(name), len(central_extra), 0, 0, 0,
                               e.get("external", 0x20), offset) + name + central_extra
    count = damage.get("count", len(entries))
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, damage.get("cd_size", len(central)),
                      damage.get("cd_offset", len(body)), damage.get("comment_length", 0))
    data = body + central + end
    return data[:damage["cut"]] if "cut" in damage else data


def hostile_archives():
    lines = []

    def add(tag, expectation, entries, **damage):
        name = "%02d-%s.zip" % (len(lines) + 1, tag)
        with open(os.path.join(HOSTILE, name), "wb") as f:
            f.write(raw_zip(entries, **damage))
        lines.append("%s|%s" % (name, expectation))

    def item(name, **more):
        return dict(name=name, data=b"hostile bytes\r\n", **more)

    refused = [
        ("up-backslash", b"..\\x.txt"), ("up-slash", b"../x.txt"), ("up-twice", b"a/../../x.txt"),
        ("dotdot", b".."), ("dotdot-folder", b"../"), ("ends-in-dotdot", b"a/.."),
        ("up-after-clean", b"a\\..\\..\\x.txt"), ("up-three", b"..\\..\\..\\x.txt"),
        ("dots-only", b"..../x.txt"), ("dotdot-space", b".. /x.txt"), ("drive-then-up", b"C:../x.txt"),
        ("drive-slash-up", b"C:/../x.txt"), ("deep-up", b"x/../../../../etc/x.txt"),
        ("mixed-up", b"a/b\\..\\../x.txt"), ("con", b"CON"), ("nul", b"nul"), ("com1", b"COM1"),
        ("aux-ext", b"aux.txt"), ("device-in-folder", b"dir/con.txt"), ("lpt-folder", b"dir/LPT9/x.txt"),
        ("nul-space", b"nul .txt"), ("conin", b"CONIN$"), ("com-superscript", "COM\u00b9".encode()),
        ("stream", b"file.txt:stream"), ("stream-data", b"dir/x.txt::$DATA"), ("wildcard", b"dir/*.txt"),
        ("control-char", b"a\x01b.txt"), ("question", b"what?.txt"),
    ]
    for tag, name in refused:
        add(tag, "refuse", [item(name)])
    add("folder-up", "refuse", [dict(name=b"../evil/", external=0x10)])
    add("unix-folder-up", "refuse", [dict(name=b"up/../../evil/", host=3, external=0x41ED0010)])

    cleaned = [
        ("drive", b"C:\\evil.txt", "evil.txt"), ("unc", b"\\\\server\\share\\x.txt", "server\\share\\x.txt"),
        ("rooted", b"/abs/x.txt", "abs\\x.txt"), ("drive-letter-only", b"a:b.txt", "b.txt"),
        ("parent-cleaned", b"x/../y.txt", "y.txt"), ("parents-cleaned", b"a/b\\..\\../../x.txt", "x.txt"),
        ("dot-folder", b"./x.txt", "x.txt"),
        ("nul-byte", b"ok.txt\x00../../x.txt", "ok.txt"), ("division-slash", "..\u2215x.txt".encode(), "..\u2215x.txt"),
    ]
    for tag, name, path in cleaned:
        add(tag, "inside:" + path, [item(name)])
    add("long-name", "any", [item(b"a/" * 140 + b"../x.txt")])
    add("file-then-folder", "any", [item(b"a"), item(b"a/b.txt")])

    big = 0x7FFFFFF0
    add("huge-size", "fail", [item(b"huge.bin", usize=big)])
    add("huge-both", "fail", [item(b"huge2.bin", usize=0xFFFFFFFE, csize=0xFFFFFFFE)])
    add("huge-deflate", "fail", [dict(name=b"bomb.txt", data=b"z" * 1000, method=8, usize=big)])
    add("size-too-small", "fail", [dict(name=b"small.txt", data=b"q" * 5000, method=8, usize=100)])
    add("bad-crc", "fail", [item(b"crc.txt", crc=0x12345678)])
    add("garbage-deflate", "fail", [dict(name=b"garbage.txt", data=b"x" * 100, method=8, stored=b"\xff" * 64)])
    add("method-lzma", "fail", [item(b"lzma.txt", method=14)])
    add("method-bzip2", "fail", [item(b"bzip2.txt", method=12)])
    add("method-aes", "fail", [item(b"aes.txt", method=99)])
    add("encrypted-no-password", "fail", [item(b"secret.txt", flags=1)])
    add("local-offset-wrong", "fail", [item(b"moved.txt", local_offset=7)])
    add("local-offset-beyond", "fail", [item(b"beyond.txt", local_offset=0x7FFFFF00)])
    add("local-extra-beyond", "fail", [item(b"extra.txt", local_extra_length=0xFFFF)])
    # An extra block that claims more than the field holds, and more than the archive.
    add("central-extra-beyond", "inside:extra-beyond.txt",
        [item(b"extra-beyond.txt", central_extra=b"\xfe\xca" + struct.pack("<H", 0xFFF0))])
    add("ut-too-long", "inside:ut.txt", [item(b"ut.txt", local_extra=b"UT" + struct.pack("<HBi", 0xFFFF, 7, 5))])
    add("count-too-big", "any", [item(b"one.txt"), item(b"two.txt")], count=0xFFFF)
    add("cd-offset-beyond", "fail", [item(b"lost.txt")], cd_offset=0x7FFFFF00)
    add("cd-size-wrong", "any", [item(b"size.txt"), item(b"size2.txt")], cd_size=20)
    add("comment-beyond", "any", [item(b"comment.txt")], comment_length=0xFFFF)
    add("truncated-cd", "fail", [item(b"cut.txt"), item(b"cut2.txt")], cut=80)
    add("no-end-record", "fail", [item(b"noend.txt")], cut=60)
    add("empty-file", "fail", [], cut=0)
    with open(os.path.join(OUT, "hostile.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    for folder in (INTEROP, CONTENT, HOSTILE):
        os.makedirs(folder)
    peer_archives()
    python_archives()
    hostile_archives()
    zip_shapes.overlap_archives(os.path.join(OUT, "overlap"))
    zip_shapes.junk_archives(INTEROP, expect_like)
    zip_shapes.method_archives(os.path.join(OUT, "methods"), BASE_TIME)
    zip_shapes.empty_archives(os.path.join(OUT, "empty"))
    zip_shapes.name_archives(os.path.join(OUT, "names"))
    with open(os.path.join(OUT, "interop.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(manifest) + "\n")


main()
