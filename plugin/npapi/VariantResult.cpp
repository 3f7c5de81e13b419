/*
 * Fills a host NPVariant with a script method's value: numbers in place, texts copied into memory
 * from NPN_MemAlloc.
 */
#include "npapi/VariantResult.h"

#include "npapi/HostFuncs.h"

#include <cstring>

void SetNumberResult(NPVariant* result, int32_t value)
{
    result->type = NPVariantType_Int32;
    result->value.intValue = value;
}

int32_t SetTextResult(NPVariant* result, const std::string& text)
{
    // One byte more than the text, so a zero byte ends it; an empty text gets a one-byte buffer
    // holding only that zero.
    char* buffer = static_cast<char*>(NPN_MemAlloc(static_cast<uint32_t>(text.size() + 1)));
    if (!buffer) {
        result->type = NPVariantType_Void;
        return 1;
    }
    memset(buffer, 0, text.size() + 1);
    memcpy(buffer, text.data(), text.size());
    result->type = NPVariantType_String;
    result->value.stringValue.UTF8Characters = buffer;
    // The length counts up to the first zero byte, so bytes "AB\0C" reach the host as two bytes.
    result->value.stringValue.UTF8Length = static_cast<uint32_t>(strlen(buffer));
    return 0;
}

int32_t SetScriptResult(NPVariant* result, const ScriptValue& value)
{
    // Only a text needs memory, so only a text can fail.
    if (value.isText)
        return SetTextResult(result, value.text);
    SetNumberResult(result, value.number);
    return 0;
}
