// File operations of the installer: deleting and copying with retries for files that another
// program holds open, opening with the share mode that fits the access, reading and writing whole
// files, and comparing two files by length and modification time.
#pragma once

#include "afx/AfxDateTime.h"
#include "afx/AfxFile.h"

// Five attempts with 200 ms after each failed one; a missing file or a folder is nothing to delete.
BOOL DeleteFileRetry(LPCTSTR path);
// Copies `source` (trimmed) into the existing `folder`, replacing a file there, in up to five
// attempts 200 ms apart; `target` receives the path of the copy. With `skipIfSame`, a target of
// the same length and modification time (within 2 s) is kept.
BOOL CopyFileToFolder(LPCTSTR source, LPCTSTR folder, CString& target, BOOL skipIfSame);

// Opens with CFile flags, exclusively for a writing mode (any of 0x1003) and sharing everything
// otherwise; a read-only file opened for writing loses that attribute first.
BOOL OpenFileChecked(CFile& file, LPCTSTR path, UINT mode);
// One transfer each; reading fewer bytes than asked is success. `read` may be null.
BOOL ReadFileChecked(CFile& file, void* data, UINT count, UINT* read);
BOOL WriteFileChecked(CFile& file, const void* data, UINT count);
// Closes the file; a file error on the way becomes the last-error text and FALSE.
BOOL CloseChecked(CFile& file);

// The whole file in a new calloc block (free it) with four zero bytes after the content. FALSE,
// with `data` untouched, when the file can't be opened, is too large for the memory that can be
// had, or gives fewer bytes than its length.
BOOL ReadWholeFile(BYTE*& data, LPCTSTR path, int& length);
// The same for a file just opened for reading; the message of a failure names the file's path.
BOOL ReadWholeOpenFile(CFile& file, BYTE*& data, int& length);
// Creates (or truncates) the file, or appends to an existing one.
BOOL WriteFileBytes(const void* data, LPCTSTR path, int length, BOOL append);

// The file's length, or -1 when it can't be opened (or is 2 GiB or more); the times as dates.
int GetFileTimesAndLength(LPCTSTR path, COleDateTime& created, COleDateTime& modified);
// 0 when the two files count as the same; 1 when either can't be read.
int CompareFiles(LPCTSTR pathA, LPCTSTR pathB, BOOL bySize, BOOL byTime);
// 0 when at most 2 whole seconds apart, else 1 when `a` is later and -1 when it is earlier.
int CompareFileTimes(const COleDateTime& a, const COleDateTime& b);
