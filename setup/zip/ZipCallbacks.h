// The file-function table through which minizip reads an archive from a CZipSource. minizip is C:
// no exception may unwind through it, so every callback turns one into a failure result.
#pragma once

#include <ioapi.h>

class CZipSource;

// Fills the table so that unzOpen2 reads from `source` (its file name argument is not used).
void FillZipSourceFuncs(zlib_filefunc_def* funcs, CZipSource* source);
