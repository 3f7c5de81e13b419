/*
 * This class wraps one open archive in a heap ZipHandle whose kind tells whether its object is a
 * CZipReader or a CZipCreator. Open and OpenFromMemory first Close whatever was open, and Close
 * and the destructor release the object by its kind. The item and extraction methods go through
 * GetReader, so they fail quietly unless a reader is open. GetItem copies each description into
 * m_item and returns its address. Extraction failures are formatted into the last-error text.
 */
#include "zip/ZipArchive.h"

#include <cstring>

#include "stream/ByteBuffer.h"
#include "sys/LastError.h"
#include "zip/ZipCreator.h"
#include "zip/ZipReader.h"
#include "zip/ZipResult.h"

namespace {

const int kMessageChars = 256;

} // namespace

CZipArchive::CZipArchive()
{
    memset(&m_item, 0, sizeof(m_item));
}

CZipArchive::~CZipArchive()
{
    Close();
}

void CZipArchive::Close()
{
    if (!m_hZip)
        return;
    if (m_hZip->kind == ZIP_HANDLE_READ) {
        delete static_cast<CZipReader*>(m_hZip->object);
    } else if (m_hZip->kind == ZIP_HANDLE_CREATE) {
        // The creator is closed before it is deleted.
        CZipCreator* creator = static_cast<CZipCreator*>(m_hZip->object);
        creator->Close();
        delete creator;
    }
    delete m_hZip;
    m_hZip = nullptr;
}

void CZipArchive::SetLastResult(DWORD code)
{
    wchar_t text[kMessageChars];
    FormatZipResult(code, text, kMessageChars);
    SetLastErrorText(text);
}

DWORD CZipArchive::CheckHandle(DWORD kind) const
{
    if (!m_hZip)
        return ZR_ARGS;
    // ZR_ARGS means nothing is open, and ZR_ZMODE means the archive is open in the other mode.
    return m_hZip->kind == kind ? ZR_OK : ZR_ZMODE;
}

CZipReader* CZipArchive::GetReader() const
{
    return CheckHandle(ZIP_HANDLE_READ) == ZR_OK ? static_cast<CZipReader*>(m_hZip->object) : nullptr;
}

CZipCreator* CZipArchive::GetCreator() const
{
    return CheckHandle(ZIP_HANDLE_CREATE) == ZR_OK ? static_cast<CZipCreator*>(m_hZip->object) : nullptr;
}

BOOL CZipArchive::OpenFromMemory(const void* data, int size, const char* password)
{
    Close();
    CZipReader* reader = new CZipReader();
    if (reader->OpenMemory(data, size, password) != ZR_OK) {
        delete reader;
        return FALSE;
    }
    // The handle is created only after a successful open, so a failed open leaves nothing open.
    m_hZip = new ZipHandle{ZIP_HANDLE_READ, reader};
    return TRUE;
}

BOOL CZipArchive::Open(const wchar_t* path, const char* password)
{
    Close();
    // The path is recorded before the attempt, so it remains even when opening fails.
    m_strZipPath = path ? path : L"";
    CZipReader* reader = new CZipReader();
    if (reader->OpenFile(path, password) != ZR_OK) {
        delete reader;
        return FALSE;
    }
    m_hZip = new ZipHandle{ZIP_HANDLE_READ, reader};
    return TRUE;
}

int CZipArchive::GetItemCount()
{
    // Index -1 describes the archive as a whole, and its index field holds the number of items;
    // with no reader the count is 0.
    const ZipItemInfo* count = GetItem(-1);
    return count ? count->index : 0;
}

const ZipItemInfo* CZipArchive::GetItem(int index)
{
    CZipReader* reader = GetReader();
    ZipItemInfo info;
    if (!reader || reader->Describe(index, &info) != ZR_OK)
        return nullptr;
    // The returned pointer refers to this member, so its contents change with the next successful
    // GetItem, GetItemCount or the like.
    m_item = info;
    return &m_item;
}

int CZipArchive::FindItem(const wchar_t* name)
{
    CZipReader* reader = GetReader();
    int index = -1;
    if (!reader || reader->Find(name, &index) != ZR_OK)
        return -1;
    return index;
}

void CZipArchive::SetExtractFolder(const wchar_t* path)
{
    CZipReader* reader = GetReader();
    // Without an open reader or a path, the folder that was set before stays as it was.
    if (!reader || !path)
        return;
    m_strExtractDir = path;
    reader->SetExtractDir(path);
}

const wchar_t* CZipArchive::GetExtractFolder()
{
    return m_strExtractDir;
}

BOOL CZipArchive::ExtractItem(int index)
{
    CZipReader* reader = GetReader();
    ZipItemInfo info;
    if (!reader || reader->Describe(index, &info) != ZR_OK)
        return FALSE;
    // Only an extraction failure sets the last-error text; a failed Describe just returns FALSE.
    DWORD result = reader->ExtractToFile(index, info.name);
    if (result != ZR_OK)
        SetLastResult(result);
    return result == ZR_OK;
}

// A failure leaves the buffer empty: part of an item is never taken for the item.
BOOL CZipArchive::ExtractItemTo(int index, CByteBuffer& out)
{
    CZipReader* reader = GetReader();
    ZipItemInfo info;
    if (!reader || reader->Describe(index, &info) != ZR_OK) {
        out.Clear();
        return FALSE;
    }
    // The expected size comes from the item's description, which is read just above.
    DWORD result = reader->ExtractToBuffer(index, out, info.uncompressedSize);
    if (result != ZR_OK) {
        out.Clear();
        SetLastResult(result);
    }
    return result == ZR_OK;
}
