// The script contract of the token object: its four methods in registration order and, for every
// outcome of the token operation behind each, the value a caller sees. A failed operation is not an
// error here: it gives 0, the empty text or the operation's code, as a value. Both front ends (the
// NPAPI plug-in and the native-messaging host) answer through these functions.
#pragma once

#include "token/XpluginImp.h"

#include <cstdint>
#include <string>

enum ScriptMethod { kMethodGetCount, kMethodGetSN, kMethodInitToken, kMethodGetVersion, kScriptMethodCount };

// A method's result: a 32-bit number, or a text of bytes as the token software gave them, ending
// before the first NUL byte.
struct ScriptValue {
    bool isText;
    int32_t number;
    std::string text;
};

// The case-sensitive method names, indexed by ScriptMethod, in registration order.
extern const char* const kScriptMethodNames[kScriptMethodCount];

// The method of exactly that name; false when there is none.
bool FindScriptMethod(const std::string& name, ScriptMethod& method);

// Runs the method's operation and gives what the caller sees.
ScriptValue RunScriptMethod(CXpluginImp& impl, ScriptMethod method);

// What "zqInitToken" gives for an operation code: the code read as a signed 32-bit number.
ScriptValue InitTokenValue(CK_RV code);
