/*
 * Converts UTF-16 text to the writer's encoding and writes it to a COutStream that it may own.
 * Every write passes through WriteChars, which puts the byte-order mark first on the writer's
 * first write and then writes the converted bytes. Failure can be known only for a CFileOutStream,
 * whose failed state is read after each write. That state is copied into m_bFailed before the
 * stream is deleted on Close.
 */
#include "stream/TextWriter.h"

#include "stream/FileOutStream.h"
#include "sys/StringUtil.h"

#include <cwchar>

namespace {

const int WIDE = static_cast<int>(sizeof(wchar_t));

BOOL HasLineBreak(const wchar_t* text)
{
    return wcspbrk(text, L"\r\n") != nullptr;
}

} // namespace

CTextWriter::~CTextWriter()
{
    if (!m_pStream)
        return;
    m_pStream->Flush();
    if (m_bOwnsStream)
        delete m_pStream;
}

void CTextWriter::SetEncoding(int encoding) { m_nEncoding = encoding; }
int CTextWriter::GetEncoding() const { return m_nEncoding; }
BOOL CTextWriter::IsOpen() const { return m_pStream != nullptr; }
COutStream* CTextWriter::GetStream() const { return m_pStream; }

void CTextWriter::Attach(COutStream* stream, BOOL owns)
{
    Close();
    m_pStream = stream;
    m_bOwnsStream = owns;
}

BOOL CTextWriter::Close()
{
    if (!m_pStream)
        return TRUE;
    m_pStream->Flush();
    m_pStream->Close();
    // The stream may be deleted below, so its failed state is saved now, which lets HasFailed
    // still answer after Close.
    m_bFailed = m_bFailed || StreamHasFailed();
    if (m_bOwnsStream)
        delete m_pStream;
    m_pStream = nullptr;
    m_bOwnsStream = FALSE;
    return TRUE;
}

BOOL CTextWriter::StreamHasFailed() const
{
    // Other stream kinds have no failed state, so they are treated as never failing.
    const CFileOutStream* file = dynamic_cast<const CFileOutStream*>(m_pStream);
    return file && file->HasFailed();
}

BOOL CTextWriter::HasFailed() const
{
    return m_bFailed || StreamHasFailed();
}

BOOL CTextWriter::WriteString(const CString& text)
{
    // Empty text succeeds without touching the stream, so it does not trigger the byte-order mark
    // either.
    return text.IsEmpty() || WriteChars(text, text.GetLength());
}

BOOL CTextWriter::WriteText(const wchar_t* text)
{
    return !text || WriteChars(text, static_cast<int>(wcslen(text)));
}

BOOL CTextWriter::WriteChar(wchar_t ch)
{
    return WriteChars(&ch, 1);
}

BOOL CTextWriter::WriteLine(const CString& text)
{
    return WriteString(text) && WriteChars(L"\r\n", 2);
}

BOOL CTextWriter::WriteLine(const wchar_t* text)
{
    return WriteText(text) && WriteChars(L"\r\n", 2);
}

BOOL CTextWriter::WriteTextCrLf(const wchar_t* text)
{
    if (!text)
        return TRUE;
    int chars = static_cast<int>(wcslen(text));
    if (!HasLineBreak(text))
        return WriteChars(text, chars);
    CByteBuffer normalised;
    normalised.Append(text, chars * WIDE);
    // Append may not get the memory. A short copy fails the whole write rather than writing part
    // of the text.
    if (normalised.GetLength() != chars * WIDE)
        return FALSE;
    NormalizeLineBreaks(&normalised);
    return WriteChars(reinterpret_cast<const wchar_t*>(normalised.GetData()), normalised.GetLength() / WIDE);
}

void CTextWriter::WriteBomOnce()
{
    if (m_bStarted)
        return;
    // The flag is set even when no mark is written, so a writer that first writes at a nonzero
    // file position, or to a memory stream, never writes a mark later.
    m_bStarted = TRUE;
    if (m_pStream->IsFile() && m_pStream->GetPosition() == 0)
        m_pStream->Write(GetBomBytes(m_nEncoding), GetBomLength(m_nEncoding));
}

BOOL CTextWriter::WriteChars(const wchar_t* chars, int count)
{
    if (count <= 0 || !chars || !m_pStream)
        return TRUE;
    WriteBomOnce();
    // UTF-16LE bytes are the characters as stored. Any encoding other than UTF-8 is converted to
    // narrow text. A failed conversion writes nothing, though the mark may already be out.
    if (m_nEncoding == TEXT_ENC_UTF16LE) {
        m_pStream->Write(chars, count * WIDE);
        return !StreamHasFailed();
    }
    CString text(chars, count);
    CByteBuffer converted;
    BOOL done = m_nEncoding == TEXT_ENC_UTF8 ? converted.SetUtf8FromUtf16(text) : converted.SetAnsiFromUtf16(text);
    if (!done)
        return FALSE;
    m_pStream->Write(converted.GetData(), converted.GetLength());
    return !StreamHasFailed();
}
