/*
 * Counts the occurrences of a byte string in another process's memory. It walks the address space
 * region by region with VirtualQueryEx and reads each committed, accessible region in chunks. Each
 * region's count is added to the tally for that region's memory type. ParseHex turns the
 * hexadecimal argument into the bytes that are searched for.
 */
#include "MemoryScan.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

const SIZE_T kChunk = 1 << 20;

bool IsReadable(const MEMORY_BASIC_INFORMATION& region)
{
    // Reserved or free regions and no-access or guard pages are skipped, since reading them fails
    // or would trip the guard.
    return region.State == MEM_COMMIT && !(region.Protect & (PAGE_NOACCESS | PAGE_GUARD));
}

// Copies found in one region, read in chunks that overlap by the string's length less one, so
// that a copy across a chunk border is counted once.
unsigned long CountInRegion(HANDLE process, const MEMORY_BASIC_INFORMATION& region, const std::string& bytes)
{
    const BYTE* base = static_cast<const BYTE*>(region.BaseAddress);
    std::vector<char> buffer(kChunk + bytes.size());
    unsigned long count = 0;
    for (SIZE_T at = 0; at < region.RegionSize; at += kChunk) {
        // Each read takes the chunk plus length-1 bytes, so a match that starts in the chunk's
        // last bytes is still complete. With a 4-byte string it reads 1 MiB + 3 bytes, or less at
        // the region's end.
        SIZE_T wanted = std::min(region.RegionSize - at, kChunk + bytes.size() - 1);
        SIZE_T read = 0;
        // A failed read, or one too short to hold the string, skips the chunk without counting.
        if (!ReadProcessMemory(process, base + at, buffer.data(), wanted, &read) || read < bytes.size())
            continue;
        auto end = buffer.begin() + static_cast<std::ptrdiff_t>(read);
        for (auto found = std::search(buffer.begin(), end, bytes.begin(), bytes.end()); found != end;
             found = std::search(found + 1, end, bytes.begin(), bytes.end())) {
            // Only matches that start within the first kChunk bytes count; one starting in the
            // overlap is counted by the next chunk. Matches may overlap each other, because the
            // search resumes one byte past each hit.
            if (static_cast<SIZE_T>(found - buffer.begin()) < kChunk)
                ++count;
        }
    }
    return count;
}

int HexDigit(wchar_t c)
{
    if (!iswxdigit(c))
        return -1;
    // For example, 'F' lowers to 'f' and gives 15, and '7' gives 7.
    return iswdigit(c) ? c - L'0' : towlower(c) - L'a' + 10;
}

} // namespace

CopyCount CountCopies(HANDLE process, const std::string& bytes)
{
    CopyCount counts;
    MEMORY_BASIC_INFORMATION region = {};
    // Starts at address 0 and jumps to the end of each region. It stops when the query fails or
    // reports a zero-sized region, which happens past the top of the address space.
    for (const BYTE* address = nullptr;
         VirtualQueryEx(process, address, &region, sizeof region) == sizeof region && region.RegionSize;
         address = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize) {
        if (!IsReadable(region))
            continue;
        unsigned long found = CountInRegion(process, region, bytes);
        // Anything neither image nor mapped, that is MEM_PRIVATE, counts as private.
        if (region.Type == MEM_IMAGE)
            counts.imageCopies += found;
        else if (region.Type == MEM_MAPPED)
            counts.mappedCopies += found;
        else
            counts.privateCopies += found;
    }
    return counts;
}

std::string ParseHex(const std::wstring& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::string();
        bytes += static_cast<char>(high * 16 + low);
    }
    // An odd digit count yields empty even when every pair parsed: "abc" gives empty, while "4142"
    // gives the two bytes 0x41 and 0x42.
    return hex.size() % 2 ? std::string() : bytes;
}
