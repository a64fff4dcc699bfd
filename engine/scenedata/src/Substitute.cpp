/*
 * Fills parameters into a file's raw text in one pass from left to right, copying the text between
 * dollar signs unchanged. Values go straight to the output and are not scanned again, so a ${
 * inside a value starts no further replacement.
 */
#include "Substitute.h"

#include <cstdio>

#include "engine/JsonQuote.h"
#include "engine/scenedata/SceneDataError.h"

namespace engine::scenedata::detail {

namespace {

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string substitute(std::string_view text, const Params& params, const std::string& source,
                       const std::string& context) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto dollar = text.find('$', i);
        if (dollar == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, dollar - i));
        // Turns $${A} into ${A}. Without this case the first dollar would be copied and the second
        // would start a parameter.
        if (text.substr(dollar).starts_with("$${")) {
            out += "${";
            i = dollar + 3;
            continue;
        }
        // A dollar without a brace, as in $5, is kept.
        if (!text.substr(dollar).starts_with("${")) {
            out += '$';
            i = dollar + 1;
            continue;
        }
        std::size_t end = dollar + 2;
        while (end < text.size() && isNameChar(text[end]))
            ++end;
        // Refuses ${}, ${A-B} and a ${A that runs to the end of the text.
        if (end >= text.size() || text[end] != '}' || end == dollar + 2)
            throw SceneDataError(source + ": \"${\" is not followed by a NAME and \"}\"" + context);
        const std::string_view name = text.substr(dollar + 2, end - dollar - 2);
        auto it = params.find(name);
        if (it == params.end()) {
            std::string given;
            for (const auto& [k, v] : params)
                given += (given.empty() ? "" : ", ") + k;
            throw SceneDataError(
                source + ": no value for ${" + std::string(name) + "} (" +
                (given.empty() ? std::string("no parameters given") : "given: " + given) + ")" +
                context);
        }
        appendJsonEscaped(out, it->second);
        i = end + 1;
    }
    return out;
}

}  // namespace engine::scenedata::detail
