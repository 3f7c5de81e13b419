"""Prints byte strings (hexadecimal) by which the copies of the package in the installer's memory
are counted: 48 bytes from the middle of each data entry (the cabinet and the three LZMA streams,
compressed bytes that occur nowhere else). The two tools are left out: their code shares the static
runtime with setup.exe itself."""
import sys

sys.path.insert(0, __file__.rsplit("/", 3)[0] + "/tests/setup/app/endtoend")
from package_layout import read_package  # noqa: E402

for entry in read_package(sys.argv[1]).entries[1:5]:
    middle = entry.size // 2
    print(entry.data[middle:middle + 48].hex())
