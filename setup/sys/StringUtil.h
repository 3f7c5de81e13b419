// Text helpers of the installer: searching arrays and texts, trimming sets of characters, quoting
// tab-separated fields and making every line break of a UTF-16 buffer CR LF.
#pragma once

#include "afx/AfxString.h"

class CByteBuffer;
class CStringArray;

// Index of the first element from `start` on that equals `text` ignoring case (a null text finds
// the first empty element); -1 when none does or `start` is not below the size. A negative start
// searches from the beginning.
int FindStringNoCase(const CStringArray& array, LPCTSTR text, int start);

// Index of the first occurrence of `pattern` in `text`, -1 when there is none. A length of -1 means
// up to the terminating NUL; any other negative length finds nothing. Without `matchCase` the
// pattern is lower-cased fully, the text only in its ASCII capitals.
int FindText(LPCTSTR text, LPCTSTR pattern, int textLength, int patternLength, BOOL matchCase);

// Remove the longest leading (trailing) run of characters that occur in `chars`; the result is the
// number of characters removed. TrimChars does both ends and returns the sum.
int TrimCharsLeft(CString& s, LPCTSTR chars);
int TrimCharsRight(CString& s, LPCTSTR chars);
int TrimChars(CString& s, LPCTSTR chars);

// Whether a tab-separated field must be quoted: it begins with a double quote or holds TAB, LF or
// CR within its first `length` characters (-1: up to the NUL).
BOOL NeedsQuoting(LPCTSTR text, int length);
// Encloses a field that needs it in double quotes, doubling the quotes inside; TRUE when it did.
BOOL QuoteField(CString& s);

// Makes every line break of the UTF-16LE text in the buffer CR LF, in place, and terminates it.
// When the buffer cannot grow, the text stays as far as it was normalised and is still terminated.
void NormalizeLineBreaks(CByteBuffer* text);
