// The style flags a message box was asked for. A box does not show them, so they are read from
// the showing thread's stack, where the system keeps the box's parameter block (MSGBOXPARAMSW)
// while the box is open: the block whose text pointer leads to the text the box shows.
#pragma once

#include <windows.h>

#include <string>

// FALSE when no parameter block with that text is found on the stack of the box's thread.
bool ReadMessageBoxStyle(HANDLE process, HWND box, const std::wstring& text, UINT& style);

// The flags as names: "MB_OK|MB_ICONINFORMATION", unknown bits in hexadecimal.
std::string DescribeMessageBoxStyle(UINT style);
