// Copies a resource of a module into an output stream (the installer's embedded package). FALSE,
// with the last-error text, when the resource is missing or empty or the stream does not take all
// of it.
#pragma once

#include "stream/OutStream.h"

BOOL LoadResourceToStream(COutStream& out, HINSTANCE module, UINT id, const wchar_t* type);
