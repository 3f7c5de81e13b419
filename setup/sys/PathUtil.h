// Path and folder helpers of the installer: what a path names, the read-only attribute, creating
// a chain of folders, the shell's special folders, and joining and splitting paths.
#pragma once

#include "afx/AfxString.h"

class CStringArray;

// The characters that no folder name may hold, in the order in which a message lists them.
extern const wchar_t BAD_PATH_CHARS[];

BOOL IsExistingFile(LPCTSTR path);
// Also FALSE for a path with any character of BAD_PATH_CHARS.
BOOL IsExistingFolder(LPCTSTR path);
// TRUE when the path holds a character of BAD_PATH_CHARS after its "\\?\" prefix, if it has one.
BOOL HasBadPathChar(LPCTSTR path);
BOOL IsReadOnlyFile(LPCTSTR path);
// Clears the read-only attribute, keeping the other attributes and the times. FALSE without a
// message when the file's status can't be read, with the system's message when it can't be written.
BOOL ClearReadOnly(LPCTSTR path);
// Creates the folder and its missing parents; a drive component ("C:") and a share
// ("\\server\share", also after "\\?\UNC\") are never tested or created.
BOOL CreateFolderTree(LPCTSTR path);
// The folders that CreateFolderTree tests and creates for `path`, parents first: the path up to each
// backslash and the whole path, less its drives and its share.
void ListFolderTreeLevels(LPCTSTR path, CStringArray& levels);

// The shell's path of a special folder (CSIDL_*); empty when the machine has no such folder.
CString& GetSpecialFolderPath(CString& out, int csidl);

// `first` and `second` with exactly one backslash between them (null counts as empty).
CString JoinPath(LPCTSTR first, LPCTSTR second);
// Keeps what follows the last backslash, or else the last slash.
void StripFolder(CString& path);
// The pieces of `text` between separators, empty ones included; a null text gives one empty piece.
void SplitString(CStringArray& out, LPCTSTR text, TCHAR separator, BOOL trimPieces);
