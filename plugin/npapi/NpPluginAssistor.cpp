/*
 * Passes each script method's name and its OnMethod handler to AddMethod and appends the name to
 * names; the object registers no properties.
 */
#include "npapi/NpPluginAssistor.h"

void CNpPluginAssistor::RegisterMethods(std::vector<std::string>& names)
{
    // Same order as ScriptMethod, so handlers[i] pairs with kScriptMethodNames[i].
    const Handler handlers[kScriptMethodCount] = {
        &CNpPluginAssistor::OnMethod<kMethodGetCount>,
        &CNpPluginAssistor::OnMethod<kMethodGetSN>,
        &CNpPluginAssistor::OnMethod<kMethodInitToken>,
        &CNpPluginAssistor::OnMethod<kMethodGetVersion>,
    };
    for (int i = 0; i < kScriptMethodCount; ++i) {
        names.push_back(kScriptMethodNames[i]);
        AddMethod(kScriptMethodNames[i], handlers[i]);
    }
}

void CNpPluginAssistor::RegisterProperties(std::vector<std::string>&) {}
