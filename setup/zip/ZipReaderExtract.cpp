#include <climits>

#include "stream/ByteBuffer.h"
#include "zip/ZipExtractTarget.h"
#include "zip/ZipReader.h"
#include "zip/ZipResult.h"
#include "zip/ZipSource.h"

namespace {

const int kTransferSize = 16384;
// What a buffer extraction reserves before data arrives; it then doubles as the data needs.
const int kFirstReserve = 1 << 20;
const uLong kEncryptedFlag = 1;

// A buffer keeps room for its terminator beyond its length.
const int kSpare = 5;

// Room for at least one more byte, growing towards `size` by doubling: a size from a damaged
// header is never allocated before the data is there.
BOOL MakeRoom(CByteBuffer& out, int filled, int size)
{
    if (out.HasRoomFor(filled + 1))
        return TRUE;
    long long wanted = 2LL * filled > kFirstReserve ? 2LL * filled : kFirstReserve;
    out.Reserve(static_cast<int>(wanted < size ? wanted : size));
    return out.HasRoomFor(filled + 1);
}

} // namespace

DWORD CZipReader::OpenItemStream(int index)
{
    CloseItemStream();
    DWORD result = CacheRecord(index);
    if (result != ZR_OK)
        return result;
    // minizip would hand out the raw bytes of a method it cannot decode.
    if (m_nCachedMethod != 0 && m_nCachedMethod != Z_DEFLATED)
        return ZR_FLATE;
    // The check may walk minizip over every item: the move to this one comes after it.
    result = CheckItemAlone(index);
    if (result == ZR_OK)
        result = MoveTo(index);
    if (result != ZR_OK)
        return result;
    BOOL encrypted = (m_nCachedFlags & kEncryptedFlag) != 0;
    if (encrypted && !m_bPassword)
        return ZR_PASSWORD;
    // Only encrypted items are decrypted: an archive may mix them with plain ones.
    const char* password = encrypted ? m_strPassword.c_str() : nullptr;
    if (unzOpenCurrentFilePassword(m_zip, password) != UNZ_OK)
        return ZR_FLATE;
    m_nCurrentItem = index;
    m_bEncryptedItem = encrypted;
    return ZR_OK;
}

// A wrong password shows as damaged data.
DWORD CZipReader::StreamFailure() const
{
    return m_bEncryptedItem ? ZR_PASSWORD : ZR_FLATE;
}

DWORD CZipReader::ReadItemStream(void* dst, int count, int* got)
{
    *got = 0;
    int n = unzReadCurrentFile(m_zip, dst, static_cast<unsigned>(count));
    if (n < 0 || (n == 0 && !unzeof(m_zip)))
        return StreamFailure();
    *got = n;
    return ZR_OK;
}

// Checks the data against its CRC when all of it was read.
DWORD CZipReader::CloseItemStream()
{
    if (m_nCurrentItem == -1)
        return ZR_OK;
    m_nCurrentItem = -1;
    int rc = unzCloseCurrentFile(m_zip);
    if (rc == UNZ_OK)
        return ZR_OK;
    return StreamFailure();
}

// The bytes go to a temporary file beside the target, which takes the target's place only when
// the item is whole and matches its CRC: a failure leaves no partial file and keeps an earlier one.
DWORD CZipReader::ExtractToFile(int index, const wchar_t* name)
{
    ZipItemInfo info;
    DWORD result = Describe(index, &info);
    if (result != ZR_OK)
        return result;
    size_t length = wcslen(name);
    BOOL folder = (info.attributes & FILE_ATTRIBUTE_DIRECTORY) ||
                  (length > 0 && (name[length - 1] == L'\\' || name[length - 1] == L'/'));
    std::wstring path;
    result = PrepareZipTarget(m_strExtractDir, name, folder, &path);
    if (result != ZR_OK || folder)
        return Finish(result);
    result = OpenItemStream(index);
    if (result != ZR_OK)
        return Finish(result);
    std::wstring temp;
    HANDLE file = CreateZipTempFile(path, &temp);
    if (file == INVALID_HANDLE_VALUE) {
        CloseItemStream();
        return Finish(ZR_NOFILE);
    }
    result = CopyItemToFile(file);
    if (result == ZR_OK)
        SetFileTime(file, &info.createTime, &info.accessTime, &info.modifyTime);
    CloseHandle(file);
    if (result == ZR_OK && !PlaceZipTarget(temp, path, info.attributes))
        result = ZR_NOFILE;
    if (result != ZR_OK)
        DeleteFileW(temp.c_str());
    return Finish(result);
}

DWORD CZipReader::CopyItemToFile(HANDLE file)
{
    if (m_transfer.empty())
        m_transfer.resize(kTransferSize);
    for (;;) {
        int got = 0;
        DWORD result = ReadItemStream(m_transfer.data(), kTransferSize, &got);
        if (result != ZR_OK || got == 0) {
            DWORD closed = CloseItemStream();
            return result != ZR_OK ? result : closed;
        }
        DWORD written = 0;
        if (!WriteFile(file, m_transfer.data(), got, &written, nullptr) || written != static_cast<DWORD>(got)) {
            CloseItemStream();
            return ZR_WRITE;
        }
    }
}

DWORD CZipReader::ExtractToBuffer(int index, CByteBuffer& out, int size)
{
    out.Clear();
    if (!IsOpen() || index < 0 || index >= m_nItems || size < 0)
        return Finish(ZR_ARGS);
    Begin();
    if (m_nCurrentItem != index) {
        DWORD opened = OpenItemStream(index);
        if (opened != ZR_OK)
            return Finish(opened);
    }
    int filled = 0;
    while (filled < size) {
        if (!MakeRoom(out, filled, size)) {
            CloseItemStream();
            return Finish(ZR_NOALLOC);
        }
        int room = out.GetCapacity() - kSpare - filled;
        int got = 0;
        DWORD result = ReadItemStream(out.GetData() + filled, room < size - filled ? room : size - filled, &got);
        if (result != ZR_OK) {
            CloseItemStream();
            return Finish(result);
        }
        if (got == 0)
            break;
        filled += got;
        out.SetLength(filled);
    }
    if (!unzeof(m_zip))
        return Finish(ZR_MORE);
    return Finish(CloseItemStream());
}
