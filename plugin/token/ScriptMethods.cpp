/*
 * Maps each script method to the token operation it runs and turns that operation's result into a
 * ScriptValue. FindScriptMethod turns a name into the ScriptMethod that RunScriptMethod dispatches
 * through kRunners.
 */
#include "token/ScriptMethods.h"

// Indexed by ScriptMethod, like kRunners below; reordering one without the other pairs a name with
// another method's operation.
const char* const kScriptMethodNames[kScriptMethodCount] = {"zqGetCount", "zqGetSN", "zqInitToken", "GetVersion"};

namespace {

ScriptValue Number(int32_t value)
{
    return {false, value, std::string()};
}

// The caller sees the text up to its first NUL byte.
ScriptValue Text(const std::string& bytes)
{
    // c_str stops at the first NUL: bytes "AB\0C" give "AB".
    return {true, 0, std::string(bytes.c_str())};
}

// Each method drops its operation's code: on failure the count stays 0 and the text empty.
ScriptValue GetCount(CXpluginImp& impl)
{
    CK_ULONG count = 0;
    impl.GetTokenCount(count);
    return Number(static_cast<int32_t>(count));
}

ScriptValue GetSN(CXpluginImp& impl)
{
    std::string sn;
    impl.GetTokenSN(sn);
    return Text(sn);
}

ScriptValue InitToken(CXpluginImp& impl)
{
    return InitTokenValue(impl.InitializeToken());
}

ScriptValue GetVersion(CXpluginImp& impl)
{
    std::string version;
    impl.GetInstalledVersion(version);
    return Text(version);
}

typedef ScriptValue (*MethodRunner)(CXpluginImp& impl);
// Same order as ScriptMethod, so kRunners[kMethodInitToken] is InitToken.
const MethodRunner kRunners[kScriptMethodCount] = {GetCount, GetSN, InitToken, GetVersion};

} // namespace

bool FindScriptMethod(const std::string& name, ScriptMethod& method)
{
    for (int i = 0; i < kScriptMethodCount; ++i) {
        if (name == kScriptMethodNames[i]) {
            method = static_cast<ScriptMethod>(i);
            return true;
        }
    }
    return false;
}

ScriptValue InitTokenValue(CK_RV code)
{
    // Codes of 2^31 and above come out as negative numbers.
    return Number(static_cast<int32_t>(code));
}

ScriptValue RunScriptMethod(CXpluginImp& impl, ScriptMethod method)
{
    // method must lie below kScriptMethodCount, as FindScriptMethod gives it.
    return kRunners[method](impl);
}
