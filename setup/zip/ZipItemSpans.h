// Where each item's local header and data lie in the archive, and which of them share bytes with
// another item or with the central directory: an archive whose items all point at one block of
// compressed data expands a few kilobytes into gigabytes, so such items are not extracted.
#pragma once

#include <windows.h>

#include <vector>

class CZipItemSpans {
public:
    // An item's bytes (local header to end of data) or, for item −1, the directory's.
    void Add(int item, long long start, long long end);
    // Decides which items overlap; the number of items sets how far IsOverlapping answers.
    void Resolve(int items);
    BOOL IsOverlapping(int item) const;
    BOOL IsResolved() const { return m_bResolved; }

private:
    struct Span {
        long long start;
        long long end;
        int item;
    };
    std::vector<Span> m_spans;
    std::vector<bool> m_overlapping;
    BOOL m_bResolved = FALSE;
};
