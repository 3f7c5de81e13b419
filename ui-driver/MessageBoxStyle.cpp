/*
 * Recovers the style a message box was created with. It suspends the box's thread to take its
 * stack pointer, then reads up to 256 KiB of stack above that pointer. It scans the copy at
 * pointer-aligned offsets for an MSGBOXPARAMSW whose size field matches and whose text pointer
 * leads to the text the box shows. DescribeMessageBoxStyle turns a style into flag names, with
 * leftover bits in hexadecimal.
 */
#include "MessageBoxStyle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Caps the stack copy, so a large committed stack region is not read whole.
const SIZE_T kMaxStackScan = 256 * 1024;

struct Flag {
    UINT mask;
    UINT value;
    const char* name;
};

// An entry matches when the style's bits under its mask equal its value. MB_OK is zero and listed,
// so a zero type field reads MB_OK. The zero default-button and application-modal values have no
// entry and add no name.
const Flag kFlags[] = {
    {MB_TYPEMASK, MB_OK, "MB_OK"},
    {MB_TYPEMASK, MB_OKCANCEL, "MB_OKCANCEL"},
    {MB_TYPEMASK, MB_ABORTRETRYIGNORE, "MB_ABORTRETRYIGNORE"},
    {MB_TYPEMASK, MB_YESNOCANCEL, "MB_YESNOCANCEL"},
    {MB_TYPEMASK, MB_YESNO, "MB_YESNO"},
    {MB_TYPEMASK, MB_RETRYCANCEL, "MB_RETRYCANCEL"},
    {MB_ICONMASK, MB_ICONHAND, "MB_ICONHAND"},
    {MB_ICONMASK, MB_ICONQUESTION, "MB_ICONQUESTION"},
    {MB_ICONMASK, MB_ICONEXCLAMATION, "MB_ICONEXCLAMATION"},
    {MB_ICONMASK, MB_ICONINFORMATION, "MB_ICONINFORMATION"},
    {MB_ICONMASK, MB_USERICON, "MB_USERICON"},
    {MB_DEFMASK, MB_DEFBUTTON2, "MB_DEFBUTTON2"},
    {MB_DEFMASK, MB_DEFBUTTON3, "MB_DEFBUTTON3"},
    {MB_MODEMASK, MB_SYSTEMMODAL, "MB_SYSTEMMODAL"},
    {MB_MODEMASK, MB_TASKMODAL, "MB_TASKMODAL"},
};

// The stack pointer of the thread, read while the thread is held still.
bool StackPointer(DWORD threadId, ULONG_PTR& sp)
{
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, threadId);
    if (!thread)
        return false;
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    // The context is taken only while the thread is suspended, and the thread is resumed right
    // after whatever the read gave.
    bool ok = SuspendThread(thread) != static_cast<DWORD>(-1);
    if (ok) {
        ok = GetThreadContext(thread, &context) != FALSE;
        ResumeThread(thread);
    }
    CloseHandle(thread);
#ifdef _WIN64
    // sp is written even when the read failed; callers must go by the return value.
    sp = context.Rsp;
#else
    sp = context.Esp;
#endif
    return ok;
}

// The committed stack from the stack pointer up to the end of its region.
std::vector<BYTE> ReadStack(HANDLE process, ULONG_PTR sp)
{
    MEMORY_BASIC_INFORMATION region = {};
    if (!VirtualQueryEx(process, reinterpret_cast<void*>(sp), &region, sizeof region))
        return {};
    ULONG_PTR end = reinterpret_cast<ULONG_PTR>(region.BaseAddress) + region.RegionSize;
    // Reads from the stack pointer to the end of the region that holds it. With sp 4096 bytes
    // below that end it reads 4096 bytes, at most kMaxStackScan. A short read trims the vector to
    // what arrived.
    std::vector<BYTE> bytes(std::min<SIZE_T>(end - sp, kMaxStackScan));
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<void*>(sp), bytes.data(), bytes.size(), &read))
        return {};
    bytes.resize(read);
    return bytes;
}

bool PointsToText(HANDLE process, const wchar_t* remote, const std::wstring& text)
{
    // Reads text.size()+1 wide characters from the remote pointer. It matches only when all of
    // them were read, the first text.size() equal the text and the next is the terminator, so a
    // longer remote string does not match.
    std::wstring copy(text.size() + 1, L'\x1');
    SIZE_T read = 0;
    return ReadProcessMemory(process, remote, &copy[0], copy.size() * sizeof(wchar_t), &read) &&
           read == copy.size() * sizeof(wchar_t) && copy.back() == L'\0' && copy.compare(0, text.size(), text) == 0;
}

} // namespace

bool ReadMessageBoxStyle(HANDLE process, HWND box, const std::wstring& text, UINT& style)
{
    ULONG_PTR sp = 0;
    if (!StackPointer(GetWindowThreadProcessId(box, nullptr), sp))
        return false;
    std::vector<BYTE> stack = ReadStack(process, sp);
    // Steps by pointer size from the stack pointer upward, so the matching block at the lowest
    // address wins.
    for (size_t at = 0; at + sizeof(MSGBOXPARAMSW) <= stack.size(); at += sizeof(void*)) {
        MSGBOXPARAMSW params;
        memcpy(&params, &stack[at], sizeof params);
        // The cbSize test rejects most offsets cheaply, before any cross-process read of the text
        // pointer.
        if (params.cbSize == sizeof params && PointsToText(process, params.lpszText, text)) {
            style = params.dwStyle;
            return true;
        }
    }
    return false;
}

std::string DescribeMessageBoxStyle(UINT style)
{
    std::string names;
    UINT known = 0;
    for (const Flag& flag : kFlags) {
        // known collects every mask, so bits outside all of them can be found afterwards.
        known |= flag.mask;
        if ((style & flag.mask) == flag.value)
            names += std::string(names.empty() ? "" : "|") + flag.name;
    }
    // Bits outside every mask are appended in hexadecimal. For example, style 0x40040 gives
    // MB_OK|MB_ICONINFORMATION|0x40000.
    if (style & ~known) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%x", style & ~known);
        names += std::string(names.empty() ? "" : "|") + rest;
    }
    return names;
}
