"""The installer's own texts, as the user sees them, and the dialog captions it stores scrambled
(decoded here from the stored form with the installer's base64 alphabet, '*' for the 63rd digit,
and every byte XORed with 0x11)."""
import base64
import os
import re

SUCCESS = "\u5df2\u6210\u529f\u5b89\u88c5\u4e86\u7ec4\u4ef6\u548c\u6d4f\u89c8\u5668\u52a0\u8f7d\u9879!\t"
DAMAGED = "\u6587\u4ef6\u5df2\u635f\u574f!\t"
OLD_WINDOWS = "\u4e0d\u652f\u6301WinXP\u4ee5\u524d\u7684\u64cd\u4f5c\u7cfb\u7edf!\t"
FOLDER_FAILED = "\u76ee\u5f55\u521b\u5efa\u5931\u8d25!\t"
WRITE_FAILED = " \u5199\u5165\u5931\u8d25!\t"
UNPACK_FAILED = " \u89e3\u538b\u5931\u8d25!\t"
VERSION_SUFFIX = "\u7248"
ABOUT_CAPTION = "\u5173\u4e8e setup"
ABOUT_FIRST_LINE = "setup 1.0 \u7248"
OK_TEXT, CANCEL_TEXT = "\u786e\u5b9a", "\u53d6\u6d88"

MB_OK, MB_ICONINFORMATION = 0x0, 0x40


def copy_failed(path):
    return f"\u6587\u4ef6{path}\u5199\u5165\u5931\u8d25\uff0c\u8bf7\u5173\u95ed\u6d4f\u89c8\u5668\u540e\u518d\u8bd5."


def decode_caption(scrambled):
    data = base64.b64decode(scrambled.replace("*", "/"))
    return bytes(b ^ 0x11 for b in data).decode("utf-16-le")


def stored_captions(source_root):
    """The title line and the product line, as the dialog must show them."""
    with open(os.path.join(source_root, "setup", "app", "Captions.cpp"), encoding="utf-8") as f:
        text = f.read()
    found = dict(re.findall(r'(kScrambled\w+Caption)\[\] = "([^"]*)"', text))
    return decode_caption(found["kScrambledTitleCaption"]), decode_caption(found["kScrambledProductCaption"])
