// CTextWriter: writes UTF-16 text to any output stream in a chosen encoding (UTF-16LE, UTF-8 or
// narrow code page 936), putting the encoding's byte-order mark first when it starts a file.
#pragma once

#include "afx/AfxString.h"
#include "text/TextEncoding.h"

class COutStream;

class CTextWriter {
public:
    CTextWriter() = default;
    CTextWriter(const CTextWriter&) = delete;
    CTextWriter& operator=(const CTextWriter&) = delete;

    // Flushes the stream and deletes it when owned (without closing it first).
    virtual ~CTextWriter();
    virtual void SetEncoding(int encoding);
    virtual int GetEncoding() const;
    // Closes the current stream first.
    virtual void Attach(COutStream* stream, BOOL owns);
    virtual BOOL IsOpen() const;
    virtual COutStream* GetStream() const;
    virtual BOOL WriteString(const CString& text);
    virtual BOOL WriteText(const wchar_t* text);
    virtual BOOL WriteChar(wchar_t ch);
    virtual BOOL WriteLine(const CString& text);
    virtual BOOL WriteLine(const wchar_t* text);
    // Writes the text with every line break made CR LF.
    virtual BOOL WriteTextCrLf(const wchar_t* text);
    // Flushes and closes the stream, deleting it when owned; always TRUE.
    virtual BOOL Close();
    // FALSE when the text could not be converted or the stream has failed (see HasFailed).
    virtual BOOL WriteChars(const wchar_t* chars, int count);

    // TRUE when a file stream that this writer wrote through has failed, also after Close.
    BOOL HasFailed() const;

private:
    BOOL StreamHasFailed() const;
    void WriteBomOnce();

    COutStream* m_pStream = nullptr;
    BOOL m_bOwnsStream = FALSE;
    // The mark is decided on the first write of the writer's life, whatever stream it then has.
    BOOL m_bStarted = FALSE;
    int m_nEncoding = TEXT_ENC_UTF16LE;
    BOOL m_bFailed = FALSE;
};
