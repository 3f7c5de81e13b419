// The creating slots of CZipArchive: each forwards to the CZipCreator behind a kind-2 handle.
#include "zip/ZipArchive.h"

#include <memory>
#include <new>

#include "stream/ByteBuffer.h"
#include "stream/OutStream.h"
#include "zip/ZipCreator.h"
#include "zip/ZipResult.h"

namespace {

// Makes the created archive the wrapper's open handle; FALSE when it could not be created.
BOOL HoldCreator(ZipHandle*& handle, std::unique_ptr<CZipCreator> creator, DWORD result)
{
    if (result != ZR_OK)
        return FALSE;
    handle = new (std::nothrow) ZipHandle{ZIP_HANDLE_CREATE, creator.get()};
    if (!handle)
        return FALSE;
    creator.release();
    return TRUE;
}

// The wrapper's own refusals (no handle, a reading handle) count as the creating side's result.
BOOL ReportAdd(CZipArchive& zip, DWORD result)
{
    g_dwZipCreateResult = result;
    if (result != ZR_OK)
        zip.SetLastResult(result);
    return result == ZR_OK;
}

// The finished archive's bytes; FALSE when the wrapper holds no memory archive or it cannot be
// finished.
BOOL GetFinishedMemory(CZipCreator* creator, const BYTE** data, int* size)
{
    return creator && creator->GetMemory(data, size) == ZR_OK;
}

} // namespace

BOOL CZipArchive::CreateInMemory(int maxSize, const char* password)
{
    Close();
    std::unique_ptr<CZipCreator> creator(new (std::nothrow) CZipCreator);
    if (!creator)
        return FALSE;
    DWORD result = creator->CreateInMemory(maxSize, password);
    return HoldCreator(m_hZip, std::move(creator), result);
}

BOOL CZipArchive::CreateOnDisk(const wchar_t* path, const char* password)
{
    Close();
    std::unique_ptr<CZipCreator> creator(new (std::nothrow) CZipCreator);
    if (!creator)
        return FALSE;
    DWORD result = creator->CreateOnDisk(path, password);
    if (!HoldCreator(m_hZip, std::move(creator), result))
        return FALSE;
    m_strZipPath = path;
    return TRUE;
}

BOOL CZipArchive::AddFromMemory(const wchar_t* name, const void* data, int size)
{
    DWORD result = CheckHandle(ZIP_HANDLE_CREATE);
    if (result == ZR_OK)
        result = GetCreator()->AddFromMemory(name, data, size);
    return ReportAdd(*this, result);
}

BOOL CZipArchive::AddFromFile(const wchar_t* name, const wchar_t* path)
{
    DWORD result = CheckHandle(ZIP_HANDLE_CREATE);
    if (result == ZR_OK)
        result = GetCreator()->AddFromFile(name, path);
    return ReportAdd(*this, result);
}

BOOL CZipArchive::AddFolder(const wchar_t* name)
{
    DWORD result = CheckHandle(ZIP_HANDLE_CREATE);
    if (result == ZR_OK)
        result = GetCreator()->AddFolder(name);
    return ReportAdd(*this, result);
}

int CZipArchive::GetMemory(CByteBuffer& buffer)
{
    const BYTE* data = nullptr;
    int size = 0;
    if (!GetFinishedMemory(GetCreator(), &data, &size))
        return -1;
    buffer.Assign(data, size);
    return buffer.GetLength() == size ? size : -1;
}

int CZipArchive::WriteMemoryTo(COutStream& stream)
{
    const BYTE* data = nullptr;
    int size = 0;
    if (!GetFinishedMemory(GetCreator(), &data, &size))
        return -1;
    // Write answers with the stream's new position: every byte must have gone in.
    int start = stream.GetPosition();
    if (stream.Write(data, size) - start != size || !stream.Flush())
        return -1;
    return size;
}
