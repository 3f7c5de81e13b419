#!/usr/bin/env python3
"""Makes OUT/encrypted.zip (argument 1) with 7-Zip's traditional encryption over three small files
and then one of about 70 kB, whose originals stay in OUT/files. The large file's random bytes do not
compress, so its data spans many blocks of the file stream's read-ahead, and it ends right where
the central directory begins."""
import os
import random
import shutil
import subprocess
import sys

OUT = os.path.abspath(sys.argv[1])
FILES = os.path.join(OUT, "files")
ARCHIVE = os.path.join(OUT, "encrypted.zip")
PASSWORD = "Stream7"

r = random.Random(13)
contents = {
    "first.txt": b"the first small file\r\n" * 3,
    "second.txt": b"".join(b"line %d\r\n" % i for i in range(40)),
    "third.bin": bytes(r.getrandbits(8) for _ in range(300)),
    "zlarge.bin": bytes(r.getrandbits(8) for _ in range(70000)),
}

shutil.rmtree(OUT, ignore_errors=True)
os.makedirs(FILES)
for name, data in contents.items():
    with open(os.path.join(FILES, name), "wb") as f:
        f.write(data)
subprocess.run(["7z", "a", "-tzip", "-bd", "-mem=ZipCrypto", "-p" + PASSWORD, ARCHIVE] + list(contents),
               cwd=FILES, check=True, stdout=subprocess.DEVNULL)
