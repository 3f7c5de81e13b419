/*
 * Turns one frame into a Request and builds the answers' JSON. ParseRequest runs ParseJson, whose
 * parser callback stops deep nesting and flags repeated top-level keys. It then checks id, method
 * and origin in that order, so the first failure decides the error code. ResultAnswer and
 * ErrorAnswer serialize compactly, echoing the given id.
 */
#include "Protocol.h"

#include <set>

namespace {

// A request is one flat object; members nested deeper than this are refused, not built.
const int kMaxDepth = 8;

std::string Dump(const nlohmann::json& answer)
{
    // Compact output; error_handler_t::replace writes invalid UTF-8 in strings as U+FFFD instead
    // of throwing.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Parses with the library, refusing (without building them) values nested too deeply, and
// a member named twice in the request object, which two readers could take differently.
bool ParseJson(const std::string& frame, nlohmann::json& value, std::string& message)
{
    bool tooDeep = false;
    bool repeated = false;
    std::set<std::string> members;
    auto check = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        // Returning false discards the object or array being opened, so a value starting at depth
        // 8 or more is flagged and never built.
        if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxDepth) {
            tooDeep = true;
            return false;
        }
        // Depth 1 is the request object's own keys; only those are collected for the duplicate
        // test.
        if (event == Event::key && depth == 1 && !members.insert(parsed.get<std::string>()).second)
            repeated = true;
        return true;
    };
    // With exceptions off, a syntax error, including invalid UTF-8, yields a discarded value
    // instead of throwing.
    value = nlohmann::json::parse(frame.begin(), frame.end(), check, false);
    if (value.is_discarded()) {
        message = "The request is not valid UTF-8 JSON.";
        return false;
    }
    if (tooDeep) {
        message = "The request is nested more than " + std::to_string(kMaxDepth) + " levels deep.";
        return false;
    }
    if (repeated) {
        message = "The request names a member twice.";
        return false;
    }
    if (!value.is_object()) {
        message = "The request is not a JSON object.";
        return false;
    }
    return true;
}

const nlohmann::json* Member(const nlohmann::json& object, const char* name)
{
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

const char* HostErrorCode(HostError error)
{
    switch (error) {
    case HostError::BadJson:
        return "bad_json";
    case HostError::BadRequest:
        return "bad_request";
    case HostError::UnknownMethod:
        return "unknown_method";
    case HostError::OriginNotAllowed:
        return "origin_not_allowed";
    case HostError::ConsentRefused:
        return "consent_refused";
    case HostError::ConsentTimeout:
        return "consent_timeout";
    case HostError::RequestTooLarge:
        return "request_too_large";
    }
    // Reached only for a value outside the listed enumerators, which a switch without default
    // still allows.
    return "bad_request";
}

bool ParseRequest(const std::string& frame, Request& request, HostError& error, std::string& message)
{
    // Cleared first so a failure before the id is read leaves it null, not the id of an earlier
    // request.
    request.id = nullptr;
    nlohmann::json value;
    if (!ParseJson(frame, value, message)) {
        error = HostError::BadJson;
        return false;
    }
    const nlohmann::json* id = Member(value, "id");
    if (!id || !(id->is_number_integer() || id->is_string())) {
        error = HostError::BadRequest;
        message = "The request needs an id that is an integer or a string.";
        return false;
    }
    // From here on, failures carry this id, so the error answer can name the request.
    request.id = *id;
    const nlohmann::json* method = Member(value, "method");
    // A string naming no script method gets the same error as a missing or non-string method.
    if (!method || !method->is_string() || !FindScriptMethod(method->get<std::string>(), request.method)) {
        error = HostError::UnknownMethod;
        message = "The method must be one of zqGetCount, zqGetSN, zqInitToken and GetVersion.";
        return false;
    }
    const nlohmann::json* origin = Member(value, "origin");
    if (!origin || !origin->is_string()) {
        error = HostError::BadRequest;
        message = "The request needs the page's origin as a string.";
        return false;
    }
    request.origin = origin->get<std::string>();
    return true;
}

std::string ResultAnswer(const nlohmann::json& id, const ScriptValue& value)
{
    nlohmann::json answer = {{"id", id}};
    // isText chooses a JSON string; otherwise the number is written as a JSON number.
    if (value.isText)
        answer["result"] = value.text;
    else
        answer["result"] = value.number;
    return Dump(answer);
}

std::string ErrorAnswer(const nlohmann::json& id, HostError error, const std::string& message)
{
    return Dump({{"id", id}, {"error", {{"code", HostErrorCode(error)}, {"message", message}}}});
}
