// The host's messages: a request checked from one frame's JSON, and the JSON of the two kinds of
// answer, a method's result or a protocol error with a stable code.
#pragma once

#include "token/ScriptMethods.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

// The largest request accepted (a longer frame is skipped and answered request_too_large), and the
// limit the browsers set on an answer. An answer echoes the request's id, never longer than it was
// there, beside a result or message of a few hundred bytes, so it stays far below its limit.
const uint32_t kMaxRequestBytes = 64 * 1024;
const uint32_t kMaxAnswerBytes = 1024 * 1024;
static_assert(kMaxRequestBytes + 4096 < kMaxAnswerBytes, "every answer fits the browsers' limit");

enum class HostError {
    BadJson,          // not UTF-8, not JSON, nested too deeply, a member twice, or not an object
    BadRequest,       // id missing or not an integer or a string; origin missing or not a string
    UnknownMethod,    // method missing or not one of the four
    OriginNotAllowed, // the origin is not on the allow-list
    ConsentRefused,   // the user refused zqInitToken
    ConsentTimeout,   // the user did not answer in time
    RequestTooLarge,  // the frame was over the request limit
};

// The code an answer carries, e.g. "origin_not_allowed".
const char* HostErrorCode(HostError error);

struct Request {
    nlohmann::json id;  // an integer or a string; null while unknown
    ScriptMethod method;
    std::string origin; // as the extension reported the page's; only this member is read
};

// Checks one frame. On failure returns false with the error and its English message; request.id
// is then set when the id itself was readable.
bool ParseRequest(const std::string& frame, Request& request, HostError& error, std::string& message);

// The answers' JSON text, UTF-8 (bytes of a token text that are not UTF-8 become U+FFFD).
std::string ResultAnswer(const nlohmann::json& id, const ScriptValue& value);
std::string ErrorAnswer(const nlohmann::json& id, HostError error, const std::string& message);
