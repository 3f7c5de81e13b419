/*
 * Adapts a CZipSource to minizip's C file-function table. The source pointer given to
 * FillZipSourceFuncs comes back as the stream argument of every later callback. Each callback
 * catches anything the source throws, records it with MarkReadError and returns minizip's failure
 * value, which zerror_file then reports.
 */
#include "zip/ZipCallbacks.h"

#include <climits>

#include "zip/ZipSource.h"

namespace {

CZipSource* SourceOf(voidpf stream)
{
    return static_cast<CZipSource*>(stream);
}

// Maps minizip's seek origins to Win32 move methods; any other value, ZLIB_FILEFUNC_SEEK_SET
// included, seeks from the start.
int OriginOf(int origin)
{
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR:
        return FILE_CURRENT;
    case ZLIB_FILEFUNC_SEEK_END:
        return FILE_END;
    default:
        return FILE_BEGIN;
    }
}

// The file name and mode are ignored: the opaque source set by FillZipSourceFuncs is itself the
// opened stream.
voidpf ZCALLBACK OpenSource(voidpf opaque, const char*, int)
{
    return opaque;
}

// A file source raises CFileException when the disk refuses; minizip sees a short read.
uLong ZCALLBACK ReadSource(voidpf, voidpf stream, void* buf, uLong size)
{
    // minizip asks for a uLong count but the source reads an int, so a larger request is cut to
    // INT_MAX and shows up as a short read.
    int count = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    try {
        return static_cast<uLong>(SourceOf(stream)->Read(buf, count));
    } catch (...) {
        SourceOf(stream)->MarkReadError();
        return 0;
    }
}

// Writing always fails with zero bytes, because this table only serves reading.
uLong ZCALLBACK WriteSource(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

long ZCALLBACK TellSource(voidpf, voidpf stream)
{
    try {
        return SourceOf(stream)->Tell();
    } catch (...) {
        SourceOf(stream)->MarkReadError();
        return -1;
    }
}

long ZCALLBACK SeekSource(voidpf, voidpf stream, uLong offset, int origin)
{
    try {
        // Seek answers with the new position or a negative value, while minizip expects 0 for
        // success and -1 for failure.
        return SourceOf(stream)->Seek(offset, OriginOf(origin)) < 0 ? -1 : 0;
    } catch (...) {
        SourceOf(stream)->MarkReadError();
        return -1;
    }
}

int ZCALLBACK CloseSource(voidpf, voidpf stream)
{
    try {
        SourceOf(stream)->Close();
        return 0;
    } catch (...) {
        return -1;
    }
}

int ZCALLBACK SourceError(voidpf, voidpf stream)
{
    return SourceOf(stream)->HasReadError() ? 1 : 0;
}

} // namespace

void FillZipSourceFuncs(zlib_filefunc_def* funcs, CZipSource* source)
{
    funcs->zopen_file = OpenSource;
    funcs->zread_file = ReadSource;
    funcs->zwrite_file = WriteSource;
    funcs->ztell_file = TellSource;
    funcs->zseek_file = SeekSource;
    funcs->zclose_file = CloseSource;
    funcs->zerror_file = SourceError;
    funcs->opaque = source;
}
