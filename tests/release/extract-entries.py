"""Unpacks the package that a setup.exe carries (resource BIN 130, read by 7-Zip) into OUT: the
package as package.bin, each entry under its name, and the files of its cabinet in OUT/cabinet
(cabextract): extract-entries.py SETUP_EXE OUT"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "setup", "app", "endtoend"))
from package_layout import read_layout  # noqa: E402


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main(setup, out):
    os.makedirs(out, exist_ok=True)
    package = subprocess.run(["7z", "e", "-tPE", "-so", setup, ".rsrc/BIN/130"], check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    write(out, "package.bin", package)
    for entry in read_layout(package).entries:
        write(out, entry.name, entry.data)
    subprocess.run(["cabextract", "-q", "-d", os.path.join(out, "cabinet"), os.path.join(out, "qorvan2.cab")],
                   check=True)


if __name__ == "__main__":
    main(*sys.argv[1:3])
