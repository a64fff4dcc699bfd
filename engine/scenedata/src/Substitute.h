#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine::scenedata::detail {

using Params = std::map<std::string, std::string, std::less<>>;

// Replaces every ${NAME} in a file's text by the parameter's value, escaped for a JSON string,
// and $${ by ${. A name without a value or an unclosed ${ throws SceneDataError naming the
// source; `context` is appended to the message.
std::string substitute(std::string_view text, const Params& params, const std::string& source,
                       const std::string& context);

}  // namespace engine::scenedata::detail
