// Counts the copies of a byte string in another process's memory, by kind of memory: private
// (heap, stacks), image (the mapped program and its libraries, where its resources lie) and
// mapped files. It shows how often a program holds data it loaded, without its cooperation.
#pragma once

#include <windows.h>

#include <string>

struct CopyCount {
    unsigned long privateCopies = 0;
    unsigned long imageCopies = 0;
    unsigned long mappedCopies = 0;
};

CopyCount CountCopies(HANDLE process, const std::string& bytes);

// The bytes written as hexadecimal digits; empty for an odd count or a non-digit.
std::string ParseHex(const std::wstring& hex);
