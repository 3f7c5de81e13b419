/*
 * Builds a zip archive. CreateOnDisk or CreateInMemory picks the output once. Each Add call writes
 * one item's local header and data at once and appends its central record to m_central. Finish
 * writes that directory and the end record after the last item. The first failed addition is kept
 * in m_dwError and makes every later addition return ZR_FAILED; refusals for an unopened, failed
 * or finished archive are not kept. GetMemory and Close both finish first, so nothing can be added
 * after either.
 */
#include "zip/ZipCreator.h"

#include <new>

#include "zip/ZipCreateName.h"
#include "zip/ZipCreateSource.h"
#include "zip/ZipResult.h"
#include "zip/ZipWriteFile.h"
#include "zip/ZipWriteItem.h"
#include "zip/ZipWriteMemory.h"

namespace {

// The end record counts items in 16 bits, and 0xFFFF there announces 64-bit extensions.
const DWORD kMaxItems = 0xFFFE;

DWORD Report(DWORD result)
{
    // Every result also lands in the shared g_dwZipCreateResult, which CZipArchive's add wrappers
    // then overwrite with their own result.
    g_dwZipCreateResult = result;
    return result;
}

} // namespace

CZipCreator::CZipCreator() = default;
CZipCreator::~CZipCreator() = default;

DWORD CZipCreator::CreateOnDisk(const wchar_t* path, const char* password)
{
    // A creator has one output: a second Create call is refused with ZR_NOTINITED and leaves the
    // open archive untouched.
    if (m_pOutput)
        return Report(ZR_NOTINITED);
    std::unique_ptr<CZipWriteFile> file(new (std::nothrow) CZipWriteFile);
    if (!file)
        return Report(ZR_NOALLOC);
    DWORD result = file->Create(path);
    // Start receives the Create result, so a file that failed to be created is freed with the
    // unique_ptr instead of becoming the output.
    return Report(Start(std::move(file), result, password));
}

DWORD CZipCreator::CreateInMemory(int maxSize, const char* password)
{
    if (m_pOutput)
        return Report(ZR_NOTINITED);
    std::unique_ptr<CZipWriteMemory> memory(new (std::nothrow) CZipWriteMemory);
    if (!memory)
        return Report(ZR_NOALLOC);
    DWORD result = memory->Create(maxSize);
    // The raw pointer is taken before the move, and m_pMemory is set only once Start has made that
    // block the output.
    CZipWriteMemory* block = memory.get();
    result = Start(std::move(memory), result, password);
    if (result == ZR_OK)
        m_pMemory = block;
    return Report(result);
}

DWORD CZipCreator::Start(std::unique_ptr<CZipWriteOutput> output, DWORD result,
                         const char* password)
{
    if (result != ZR_OK)
        return result;
    // An empty password protects nothing; such items are written in the clear.
    m_bPassword = password && *password;
    // Copying the password may throw. That becomes ZR_NOALLOC, and the output is freed along with
    // the argument, leaving the creator unopened.
    try {
        m_strPassword = m_bPassword ? password : "";
    } catch (const std::bad_alloc&) {
        return ZR_NOALLOC;
    }
    m_pOutput = std::move(output);
    return ZR_OK;
}

DWORD CZipCreator::AddFromFile(const wchar_t* name, const wchar_t* path)
{
    CZipCreateSource source;
    // The source lives until this function returns, so an opened file is closed by its destructor
    // whether the item was written or refused.
    DWORD result = CheckCanAdd(name);
    if (result == ZR_OK)
        result = source.OpenFile(path);
    if (result == ZR_OK)
        result = AddItem(name, source, false);
    return FinishAdd(result);
}

DWORD CZipCreator::AddFromMemory(const wchar_t* name, const void* data, int size)
{
    CZipCreateSource source;
    DWORD result = CheckCanAdd(name);
    if (result == ZR_OK)
        result = source.SetMemory(data, size);
    if (result == ZR_OK)
        result = AddItem(name, source, false);
    return FinishAdd(result);
}

DWORD CZipCreator::AddFolder(const wchar_t* name)
{
    CZipCreateSource source;
    DWORD result = CheckCanAdd(name);
    if (result == ZR_OK) {
        source.SetFolder();
        result = AddItem(name, source, true);
    }
    return FinishAdd(result);
}

DWORD CZipCreator::CheckCanAdd(const wchar_t* name) const
{
    if (!m_pOutput)
        return ZR_NOTINITED;
    if (m_dwError != ZR_OK)
        return ZR_FAILED;
    if (m_bFinished)
        return ZR_ENDED;
    // Items stop one below 0xFFFF: the 65534th item is still accepted and the next gets ZR_ARGS.
    if (!name || !*name || m_dwItems >= kMaxItems)
        return ZR_ARGS;
    return ZR_OK;
}

DWORD CZipCreator::FinishAdd(DWORD result)
{
    // Refusals describe the archive's state, so they are not remembered. Any other failure,
    // ZR_ARGS for an empty name included, is remembered and blocks all later additions.
    bool refused = result == ZR_NOTINITED || result == ZR_FAILED || result == ZR_ENDED;
    if (m_dwError == ZR_OK && !refused)
        m_dwError = result;
    return Report(result);
}

DWORD CZipCreator::AddItem(const wchar_t* name, CZipCreateSource& source, bool folder)
{
    // The item's start is read before anything is written; a failed item is rolled back to it.
    DWORD offset = m_pOutput->GetPosition();
    DWORD result;
    try {
        // WriteItem builds strings for the name and the central record, so std::bad_alloc is
        // caught here and returned as ZR_NOALLOC.
        result = WriteItem(name, source, folder);
    } catch (const std::bad_alloc&) {
        result = ZR_NOALLOC;
    }
    // A failed item is taken back where the output allows it, so that the archive finished
    // later holds exactly the items that were added whole.
    if (result != ZR_OK && m_pOutput->CanSeek())
        m_pOutput->SeekTo(offset);
    return result;
}

DWORD CZipCreator::WriteItem(const wchar_t* name, CZipCreateSource& source, bool folder)
{
    ZipCreateEntry entry;
    DWORD result = MakeItemName(name, folder, &entry.name);
    if (result != ZR_OK)
        return result;
    // Folders have no data and are never encrypted or deflated, even when a password is set.
    bool encrypted = m_bPassword && !folder;
    // Names ending in a listed archive suffix, such as setup.ZIP, are stored rather than deflated.
    bool stored = folder || IsStoredName(name);
    entry.method = stored ? ZIP_METHOD_STORED : ZIP_METHOD_DEFLATED;
    entry.flags = ZIP_FLAG_DESCRIPTOR;
    if (encrypted)
        entry.flags |= ZIP_FLAG_ENCRYPTED;
    if (!IsAsciiName(entry.name))
        entry.flags |= ZIP_FLAG_UTF8;
    entry.dosTime = DosTimeFromFileTime(source.GetModifyTime());
    entry.uncompressedSize = source.GetSize();
    // Only a stored item's compressed size is known in advance: its data plus the 12-byte
    // encryption header when encrypted, so 1000 bytes become 1012. A deflated item's size is not
    // set here.
    if (stored)
        entry.compressedSize = entry.uncompressedSize + (encrypted ? ZIP_CRYPT_HEADER_SIZE : 0);
    entry.externalAttributes = source.GetExternalAttributes();
    // Read just before writing, so this is where the item's local header begins; the central
    // record points at it.
    entry.localOffset = m_pOutput->GetPosition();
    entry.modifyTime = UnixTimeFromFileTime(source.GetModifyTime());
    entry.accessTime = UnixTimeFromFileTime(source.GetAccessTime());
    entry.createTime = UnixTimeFromFileTime(source.GetCreateTime());
    // Keys are reset from the password for each encrypted item, because encoding changes them byte
    // by byte.
    if (encrypted)
        m_crypt.Start(m_strPassword.c_str());
    CZipWriteItem writer(*m_pOutput, source, entry, encrypted ? &m_crypt : nullptr);
    result = writer.Write();
    if (result != ZR_OK)
        return result;
    // The central record is appended only after the item was written whole, so m_central and
    // m_dwItems match exactly the items kept.
    m_central += CentralRecord(entry);
    ++m_dwItems;
    return ZR_OK;
}

DWORD CZipCreator::Finish()
{
    // A second Finish writes nothing, so GetMemory followed by Close adds no second directory.
    if (m_bFinished)
        return ZR_OK;
    // The directory starts where the last item ended. The end record stores this offset, and a
    // failed Finish rolls back to it.
    DWORD offset = m_pOutput->GetPosition();
    DWORD size = static_cast<DWORD>(m_central.size());
    DWORD result;
    try {
        std::string end = EndRecord(m_dwItems, size, offset);
        result = m_pOutput->Write(m_central.data(), size);
        if (result == ZR_OK)
            result = m_pOutput->Write(end.data(), static_cast<DWORD>(end.size()));
    } catch (const std::bad_alloc&) {
        result = ZR_NOALLOC;
    }
    if (result == ZR_OK)
        result = m_pOutput->Finish();
    if (result == ZR_OK) {
        m_bFinished = true;
        return ZR_OK;
    }
    // Leaves the items as they were, so that no half-written directory is ever taken as the end.
    if (m_pOutput->CanSeek())
        m_pOutput->SeekTo(offset);
    if (m_dwError == ZR_OK)
        m_dwError = result;
    return result;
}

DWORD CZipCreator::GetMemory(const BYTE** data, int* size)
{
    if (!m_pOutput)
        return Report(ZR_NOTINITED);
    if (!m_pMemory)
        return Report(ZR_NOTMMAP);
    DWORD result = Finish();
    // The size is the memory output's position after the end record, which is the bytes written
    // rather than maxSize.
    if (result == ZR_OK) {
        *data = m_pMemory->GetData();
        *size = static_cast<int>(m_pMemory->GetPosition());
    }
    return Report(result);
}

DWORD CZipCreator::Close()
{
    // Closing a creator that was never opened succeeds with nothing to finish.
    if (!m_pOutput)
        return Report(ZR_OK);
    DWORD result = Finish();
    // The output is released even when Finish failed; the returned result still reports that
    // failure.
    m_pOutput.reset();
    m_pMemory = nullptr;
    return Report(result);
}
