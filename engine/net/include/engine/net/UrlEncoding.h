#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

// Form fields in the order they are sent; a name may repeat.
using FormField = std::pair<std::string, std::string>;
using FormFields = std::vector<FormField>;

// Percent-encodes every byte except the unreserved ASCII set (letters, digits, "-._~"), so the
// result is safe in a path segment, a query value or a form field. UTF-8 text is encoded byte by
// byte ("北" gives "%E5%8C%97"); hex digits are upper case.
std::string urlEncode(std::string_view text);

// The body of an application/x-www-form-urlencoded POST: "name=value" pairs joined by "&",
// each side encoded as urlEncode does except that a space becomes "+".
std::string formEncode(const FormFields& fields);

// The part of a URL that is safe to log: scheme, host and port. Path, query, fragment and user
// information are dropped because keys and tokens travel there.
std::string loggableUrl(std::string_view url);

}  // namespace engine::net
