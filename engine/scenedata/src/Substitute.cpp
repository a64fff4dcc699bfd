#include "Substitute.h"

#include <cstdio>

#include "engine/scenedata/SceneDataError.h"

namespace engine::scenedata::detail {

namespace {

void appendEscaped(std::string& out, std::string_view value) {
    for (char c : value) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
}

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
        if (text.substr(dollar).starts_with("$${")) {
            out += "${";
            i = dollar + 3;
            continue;
        }
        if (!text.substr(dollar).starts_with("${")) {
            out += '$';
            i = dollar + 1;
            continue;
        }
        std::size_t end = dollar + 2;
        while (end < text.size() && isNameChar(text[end]))
            ++end;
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
        appendEscaped(out, it->second);
        i = end + 1;
    }
    return out;
}

}  // namespace engine::scenedata::detail
