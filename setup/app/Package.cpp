/*
 * Copies the package resource into a buffer, then reads it in order: the version, then entries
 * made of an ANSI name, a length and that many bytes.
 */
#include "app/Package.h"

#include "app/ResourceLoader.h"
#include "stream/MemOutStream.h"

BOOL LoadPackage(HINSTANCE module, CByteBuffer& package)
{
    CMemOutStream out;
    if (!LoadResourceToStream(out, module, kPackageResourceId, kPackageResourceType))
        return FALSE;
    package.TakeOver(&out);
    return TRUE;
}

CString ReadPackageVersion(CInStream& in)
{
    in.Skip(kPackageMagicLength);
    CString version;
    in.ReadAnsiString(version);
    return version;
}

BOOL ReadPackageEntry(CInStream& in, CString& name, CByteBuffer& data)
{
    BOOL complete = in.ReadAnsiString(name);
    int dataLen = 0;
    // Each read runs even after an earlier one has failed, so a short package still fills in what
    // it can.
    complete = in.ReadInt(&dataLen, TRUE) && complete;
    return in.ReadBlock(data, dataLen) && complete;
}
