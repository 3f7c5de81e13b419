// CNpPluginAssistor: the four script methods of the token object and their handlers over the
// token operations. Every handler ignores its arguments and answers with the value the token
// service's script contract gives for the outcome (0, the empty text, or the init method's code).
#pragma once

#include "npapi/NpPluginAssistorT.h"
#include "npapi/VariantResult.h"
#include "token/ScriptMethods.h"

class CNpPluginAssistor : public CNpPluginAssistorT<CNpPluginAssistor> {
public:
    explicit CNpPluginAssistor(CXpluginImp* impl) : CNpPluginAssistorT(impl) {}

    void RegisterMethods(std::vector<std::string>& names) override;
    void RegisterProperties(std::vector<std::string>& names) override;

private:
    template <ScriptMethod M>
    int32_t OnMethod(NPIdentifier, const NPVariant*, uint32_t, NPVariant* result)
    {
        return SetScriptResult(result, RunScriptMethod(*m_impl, M));
    }
};
