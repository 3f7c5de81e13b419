// The last-error texts of the operations that read whole files into memory.
#pragma once

// A range outside the file, or fewer bytes than the file promised (%s: the file).
const wchar_t OUT_OF_FILE_LENGTH_FORMAT[] = L"Out of File length: %s!\t";
// A file too large for the memory that can be had (%s: the file).
const wchar_t OUT_OF_MEMORY_FORMAT[] = L"Not enough memory for file: %s!\t";
