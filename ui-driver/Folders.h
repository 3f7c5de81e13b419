// What the driver reports about folders: the well-known folders where the installer looks for its
// base folder, and the entries of a folder as Windows sees them (attributes, size, times).
#pragma once

#include <string>

// Prints "folder.NAME PATH" for the user's documents, application data, templates, the common
// favorites and the system folder.
void ReportSpecialFolders();

// Prints "folder PATH", then one "entry {...}" line per file or folder in it (a JSON object with
// name, attributes, size and the three times in 100 ns units); "nofolder PATH" when it is missing.
void ReportFolder(const std::wstring& folder);
