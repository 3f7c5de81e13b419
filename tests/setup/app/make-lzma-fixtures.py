"""Writes LZMA-alone files (as lzma.exe unpacks them) whose contents are not the zip archives a
package carries: make-lzma-fixtures.py FOLDER
  not-a-zip.lzma     bytes that are no zip archive
  empty-zip.lzma     a zip archive of no items, as Python's zipfile writes it (its end record only)
  junk-empty.lzma    the same end record behind bytes that are not part of the archive"""
import io
import lzma
import os
import sys
import zipfile


def empty_zip():
    out = io.BytesIO()
    zipfile.ZipFile(out, "w").close()
    return out.getvalue()


def main(folder):
    os.makedirs(folder, exist_ok=True)
    contents = {
        "not-a-zip.lzma": b"This is not a zip archive.\r\n" * 40,
        "empty-zip.lzma": empty_zip(),
        "junk-empty.lzma": b"junk" + empty_zip(),
    }
    for name, data in contents.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(lzma.compress(data, format=lzma.FORMAT_ALONE))


if __name__ == "__main__":
    main(sys.argv[1])
