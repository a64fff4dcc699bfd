/*
 * Reads a JSON table of materials into the library, converting hex colours to float channels.
 * Entries are added as they are read, so those ahead of a malformed one are already in the library
 * when the error is thrown.
 */
#include "engine/scenedata/MaterialTable.h"

#include <string>

#include "engine/scene3d/MaterialLibrary.h"

namespace engine::scenedata {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // A negative result marks a character that is not a hex digit; colorOf tests for it before
    // combining the pair.
    return -1;
}

Rgba colorOf(const JsonValue& v) {
    const std::string_view s = v.asString();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        v.fail("is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // All channels start at 1, so a colour without alpha is opaque.
    float c[4] = {1, 1, 1, 1};
    // Starts past the "#", and i / 2 gives the channel: in "#7FC8FF40", i = 1 fills c[0] with 127
    // / 255, about 0.498, and i = 7 fills c[3] with 64 / 255, about 0.251.
    for (std::size_t i = 1; i + 1 < s.size(); i += 2) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            v.fail("is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

void loadMaterialTable(const JsonDocument& table, MaterialLibrary& library) {
    for (const JsonValue& element : requireArray(table.rootObject(), "Materials")) {
        const JsonObject entry = element.asObject();
        Material m;
        m.name = std::string(requireString(entry, "name"));
        if (m.name.empty())
            entry.require("name").fail("must not be empty");
        if (auto texture = optionalString(entry, "texture"))
            m.texturePath = std::string(*texture);
        if (auto color = entry.find("color"))
            m.color = colorOf(*color);
        library.add(std::move(m));
    }
}

}  // namespace engine::scenedata
