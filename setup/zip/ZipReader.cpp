/*
 * Opens an archive from a handle, a file or a memory block, hands it to minizip through a
 * CZipSource, and reads item records. Operations clear the source's read error in Begin and end in
 * Finish, which stores the code in g_dwZipReadResult. minizip's current item is tracked in
 * m_nPosition and reached only by walking forward. The first item a damaged directory stops that
 * walk at is kept in m_nUnreachable. One item description is cached by index, with its method and
 * flags beside it.
 */
#include "zip/ZipReader.h"

#include <climits>
#include <cstring>

#include "zip/ZipCallbacks.h"
#include "zip/ZipEndRecord.h"
#include "zip/ZipFileSource.h"
#include "zip/ZipItemAttributes.h"
#include "zip/ZipItemName.h"
#include "zip/ZipItemTimes.h"
#include "zip/ZipMemorySource.h"
#include "zip/ZipResult.h"

namespace {

const uLong kUtf8NameFlag = 0x800;
const uLong kBzip2Method = 12;

// Stored, deflated and bzip2 items pass minizip's check of the local header.
BOOL IsMethodKnownToMinizip(uLong method)
{
    // Method 0 is stored, and Z_DEFLATED is 8.
    return method == 0 || method == Z_DEFLATED || method == kBzip2Method;
}

int ClampedSize(ZPOS64_T size)
{
    // Sizes of 2 GiB or more are reported as INT_MAX.
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

std::wstring CurrentFolder()
{
    wchar_t folder[MAX_PATH + 1] = {};
    DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    // A result of MAX_PATH or more is the size the folder would need, so the folder is left empty
    // and SetExtractDir turns it into "\".
    if (length == 0 || length >= MAX_PATH)
        folder[0] = L'\0';
    return folder;
}

} // namespace

CZipReader::CZipReader()
{
    memset(&m_cached, 0, sizeof(m_cached));
}

CZipReader::~CZipReader()
{
    Close();
}

DWORD CZipReader::OpenHandle(HANDLE handle, const char* password)
{
    CZipSource* source = nullptr;
    DWORD result = CZipFileSource::FromHandle(handle, &source);
    if (result != ZR_OK)
        return Finish(result);
    return OpenSource(source, password);
}

DWORD CZipReader::OpenFile(const wchar_t* path, const char* password)
{
    CZipSource* source = nullptr;
    DWORD result = CZipFileSource::FromPath(path, &source);
    if (result != ZR_OK)
        return Finish(result);
    return OpenSource(source, password);
}

DWORD CZipReader::OpenMemory(const void* data, int size, const char* password)
{
    // Nothing is checked here, because the memory source makes a null or non-positive block empty.
    return OpenSource(new CZipMemorySource(data, size), password);
}

DWORD CZipReader::OpenSource(CZipSource* source, const char* password)
{
    // A reader that is still in use refuses the open but still deletes the source, keeping the
    // rule that the source is always taken.
    if (IsOpen() || m_nCurrentItem != -1) {
        delete source;
        return Finish(ZR_NOTINITED);
    }
    // Each open resets the extraction folder to the current directory, replacing any folder set
    // before.
    SetExtractDir(CurrentFolder().c_str());
    // minizip takes an end record at the very start for none: such an archive of no items is
    // opened without it.
    m_bEndFound = FindZipEndRecord(source, &m_end);
    unzFile zip = nullptr;
    unz_global_info64 global = {};
    // With no end record found, minizip still gets to decide. An empty end record leaves zip null
    // and global zero, so m_nItems is 0.
    if (!m_bEndFound || !IsEmptyZipEndRecord(m_end)) {
        zlib_filefunc_def funcs;
        FillZipSourceFuncs(&funcs, source);
        zip = unzOpen2("", &funcs);
        // Item indexes are int, so a count above INT_MAX is refused.
        if (zip && (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry > INT_MAX)) {
            unzClose(zip);
            zip = nullptr;
        }
        if (!zip) {
            delete source;
            return Finish(ZR_NOFILE);
        }
    }
    m_zip = zip;
    m_pSource = source;
    m_nItems = static_cast<int>(global.number_entry);
    m_nCommentLength = static_cast<int>(global.size_comment);
    // At open every item counts as reachable, and MoveTo lowers the limit.
    m_nUnreachable = m_nItems;
    m_nPosition = -1;
    // A null password is kept apart from an empty one.
    m_bPassword = password != nullptr;
    m_strPassword = password ? password : "";
    return Finish(ZR_OK);
}

DWORD CZipReader::Close()
{
    if (!IsOpen())
        return ZR_OK;
    CloseItemStream();
    if (m_zip)
        unzClose(m_zip);
    // The source is deleted only after unzClose, since minizip's functions read through it.
    delete m_pSource;
    m_zip = nullptr;
    m_pSource = nullptr;
    m_nItems = 0;
    m_nCachedIndex = -1;
    m_spans = CZipItemSpans();
    m_bPassword = FALSE;
    m_strPassword.clear();
    // Swapping frees the transfer buffer's memory rather than only emptying it.
    std::vector<BYTE>().swap(m_transfer);
    return Finish(ZR_OK);
}

void CZipReader::SetExtractDir(const wchar_t* path)
{
    m_strExtractDir = path ? path : L"";
    // An empty path becomes "\", and "C:\dir" becomes "C:\dir\".
    if (m_strExtractDir.empty() || (m_strExtractDir.back() != L'\\' && m_strExtractDir.back() != L'/'))
        m_strExtractDir += L'\\';
}

void CZipReader::Begin()
{
    if (m_pSource)
        m_pSource->ClearReadError();
}

DWORD CZipReader::Finish(DWORD code)
{
    // Success is kept as is. Any failure becomes ZR_READ when the source recorded a read error
    // since Begin.
    if (code != ZR_OK && m_pSource && m_pSource->HasReadError())
        code = ZR_READ;
    g_dwZipReadResult = code;
    return code;
}

DWORD CZipReader::Describe(int index, ZipItemInfo* info)
{
    if (!IsOpen() || index < -1 || index >= m_nItems)
        return Finish(ZR_ARGS);
    Begin();
    // Any open item stream ends here, even when the description comes from the cache.
    CloseItemStream();
    if (index == -1) {
        memset(info, 0, sizeof(*info));
        info->index = m_nItems;
        return Finish(ZR_OK);
    }
    DWORD result = CacheRecord(index);
    if (result == ZR_OK)
        *info = m_cached;
    return Finish(result);
}

DWORD CZipReader::CacheRecord(int index)
{
    // A cache hit does not touch minizip.
    if (index == m_nCachedIndex)
        return ZR_OK;
    // ReadRecord overwrites m_cached before it can fail, so the cache is marked empty first and a
    // failed read never leaves a half-written record looking valid.
    m_nCachedIndex = -1;
    DWORD result = ReadRecord(index, &m_cached);
    if (result == ZR_OK)
        m_nCachedIndex = index;
    return result;
}

DWORD CZipReader::Find(const wchar_t* name, int* index)
{
    *index = -1;
    if (!IsOpen() || !name)
        return Finish(ZR_ARGS);
    Begin();
    if (m_nItems == 0)
        return Finish(ZR_NOTFOUND);
    // minizip searches from where it stands, which a damaged entry may have left undefined.
    if (m_nPosition < 0 && MoveTo(0) != ZR_OK)
        return Finish(ZR_NOTFOUND);
    CloseItemStream();
    // A name stored without the UTF-8 flag may be in the OEM code page (see DecodeZipItemName).
    std::string utf8 = EncodeZipItemName(name, CP_UTF8);
    std::string oem = EncodeZipItemName(name, CP_OEMCP);
    if (!Locate(utf8) && (oem == utf8 || !Locate(oem)))
        return Finish(ZR_NOTFOUND);
    unz_file_pos position;
    // An index from minizip outside the item count is treated as not found, and the position is
    // forgotten.
    if (unzGetFilePos(m_zip, &position) != UNZ_OK || position.num_of_file >= static_cast<uLong>(m_nItems)) {
        m_nPosition = -1;
        return Finish(ZR_NOTFOUND);
    }
    m_nPosition = static_cast<int>(position.num_of_file);
    ZipItemInfo info;
    // Describe fills the cache and sets the final code; `index` is set only when it succeeds.
    DWORD result = Describe(m_nPosition, &info);
    if (result == ZR_OK)
        *index = m_nPosition;
    return result;
}

BOOL CZipReader::Locate(const std::string& name)
{
    return !name.empty() && unzLocateFile(m_zip, name.c_str(), 2) == UNZ_OK;
}

// Walks forward from the first item or from where minizip stands. A damaged directory stops the
// walk; later items are refused at once instead of being walked towards again.
DWORD CZipReader::MoveTo(int index)
{
    if (index == m_nPosition)
        return ZR_OK;
    // If the directory broke at item 5, m_nUnreachable is 5 and a request for item 7 fails without
    // walking.
    if (index >= m_nUnreachable)
        return ZR_CORRUPT;
    // minizip only steps forward, so going back restarts at the first item: from 6 to 2 means
    // first, then two steps.
    if (m_nPosition < 0 || index < m_nPosition) {
        m_nPosition = -1;
        if (unzGoToFirstFile(m_zip) != UNZ_OK) {
            MarkUnreachable(0);
            return ZR_CORRUPT;
        }
        m_nPosition = 0;
    }
    while (m_nPosition < index) {
        if (unzGoToNextFile(m_zip) != UNZ_OK) {
            // The item after the current one could not be reached. Forgetting the position makes
            // the next move restart at the first item.
            MarkUnreachable(m_nPosition + 1);
            m_nPosition = -1;
            return ZR_CORRUPT;
        }
        ++m_nPosition;
    }
    return ZR_OK;
}

// Only damage makes items unreachable; a read that failed may succeed the next time.
void CZipReader::MarkUnreachable(int index)
{
    if (!m_pSource->HasReadError())
        m_nUnreachable = index;
}

DWORD CZipReader::ReadRecord(int index, ZipItemInfo* info)
{
    DWORD result = MoveTo(index);
    if (result != ZR_OK)
        return result;
    unz_file_info64 entry;
    char name[MAX_PATH + 1] = {};
    // The zeroed extra byte keeps the name terminated when it fills MAX_PATH bytes.
    if (unzGetCurrentFileInfo64(m_zip, &entry, name, MAX_PATH, nullptr, 0, nullptr, 0) != UNZ_OK)
        return ZR_CORRUPT;
    std::vector<BYTE> extra;
    // minizip's check of the local header refuses methods it does not know; such an item is
    // listed from its directory entry alone, and only its extraction fails.
    result = IsMethodKnownToMinizip(entry.compression_method) ? ReadLocalExtra(&extra) : ZR_OK;
    if (result != ZR_OK)
        return result;
    memset(info, 0, sizeof(*info));
    info->index = index;
    // The length is cut to the buffer, so a stored name of 300 bytes gives 260 bytes to decode.
    DecodeZipItemName(name, static_cast<int>(entry.size_filename < MAX_PATH ? entry.size_filename : MAX_PATH),
                      (entry.flag & kUtf8NameFlag) != 0, info->name);
    CleanZipItemName(info->name);
    // The host system is the high byte of "version made by".
    info->attributes = ZipItemAttributes(static_cast<int>(entry.version >> 8), entry.external_fa);
    SetDosTimes(info, entry.dosDate);
    // The extended timestamp comes after the DOS times so that it overrides them.
    ApplyExtendedTimestamp(info, extra.data(), static_cast<int>(extra.size()));
    m_nCachedMethod = entry.compression_method;
    m_nCachedFlags = entry.flag;
    info->compressedSize = ClampedSize(entry.compressed_size);
    info->uncompressedSize = ClampedSize(entry.uncompressed_size);
    return ZR_OK;
}

// Opening the item without decoding checks its local header and locates its extra field.
DWORD CZipReader::ReadLocalExtra(std::vector<BYTE>* extra)
{
    // The last argument opens the item raw, so neither a decoder nor a password is needed to reach
    // the local header.
    if (unzOpenCurrentFile2(m_zip, nullptr, nullptr, 1) != UNZ_OK)
        return ZR_CORRUPT;
    // A null buffer asks only for the size.
    int size = unzGetLocalExtrafield(m_zip, nullptr, 0);
    DWORD result = ZR_OK;
    if (size > 0) {
        extra->resize(size);
        if (unzGetLocalExtrafield(m_zip, extra->data(), size) != size)
            result = ZR_READ;
    }
    // The item is closed whenever it was opened, even when reading the extra field failed.
    unzCloseCurrentFile(m_zip);
    return result;
}
