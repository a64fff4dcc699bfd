#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// A request as the test server received it.
struct HttpRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string path;
    std::string query;  // without the "?"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // First header of that name, ignoring case.
    std::optional<std::string> header(std::string_view name) const;
    // The body read as application/x-www-form-urlencoded fields, decoded, in order.
    std::vector<std::pair<std::string, std::string>> formFields() const;
};

// Decodes "%XX" escapes and, when plusIsSpace, "+" as a space.
std::string percentDecode(std::string_view text, bool plusIsSpace);

}  // namespace testsupport
