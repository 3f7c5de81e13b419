#include "sys/StringUtil.h"

#include "stream/ByteBuffer.h"

#include <cstring>

namespace {

const wchar_t kCr = L'\r';
const wchar_t kLf = L'\n';

wchar_t CharAt(const CByteBuffer* text, int index)
{
    wchar_t ch;
    memcpy(&ch, text->GetData() + 2 * index, sizeof ch);
    return ch;
}

// Inserts one UTF-16 character at the character index; FALSE when the buffer could not grow.
BOOL InsertChar(CByteBuffer* text, int index, wchar_t ch)
{
    int before = text->GetLength();
    BYTE bytes[2] = {static_cast<BYTE>(ch & 0xFF), static_cast<BYTE>(ch >> 8)};
    text->Insert(bytes, 2 * index, 2);
    return text->GetLength() == before + 2;
}

BOOL AppendChar(CByteBuffer* text, wchar_t ch)
{
    int before = text->GetLength();
    text->AppendWord(static_cast<WORD>(ch));
    return text->GetLength() == before + 2;
}

// Makes the break at `index` CR LF; FALSE when the buffer could not grow.
BOOL CompleteBreak(CByteBuffer* text, int index, int count)
{
    if (CharAt(text, index) == kLf)
        return InsertChar(text, index, kCr);
    if (index + 1 == count)
        return AppendChar(text, kLf);
    if (CharAt(text, index + 1) == kLf)
        return TRUE;
    return InsertChar(text, index + 1, kLf);
}

} // namespace

void NormalizeLineBreaks(CByteBuffer* text)
{
    if (!text)
        return;
    int count = text->GetLength() / 2;
    for (int i = 0; i < count; ++i) {
        wchar_t ch = CharAt(text, i);
        if (ch != kCr && ch != kLf)
            continue;
        if (!CompleteBreak(text, i, count))
            break;
        count = text->GetLength() / 2;
        ++i;
    }
    text->Terminate();
}
