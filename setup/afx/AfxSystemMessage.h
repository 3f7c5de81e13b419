// The system's text for an error code, the one source of it for the file exceptions and for every
// message that quotes the system.
#pragma once

#include "afx/AfxString.h"

// The text as the system words it (usually ending in CR LF), or empty when it has none.
CString AfxGetSystemMessage(DWORD code);
