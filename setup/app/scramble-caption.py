#!/usr/bin/env python3
"""Prints a caption text in the form the installer stores it: the UTF-16LE bytes of the text, each
XORed with 0x11, in base64 whose 63rd digit is '*' instead of '/'.

    scramble-caption.py TEXT...
"""
import base64
import sys


def scramble(text):
    data = bytes(b ^ 0x11 for b in text.encode("utf-16-le"))
    return base64.b64encode(data).decode("ascii").replace("/", "*")


if __name__ == "__main__":
    for text in sys.argv[1:]:
        print(scramble(text))
