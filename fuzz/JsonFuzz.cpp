// The JSON layer: any bytes either parse into a tree that can be walked to its leaves or throw
// JsonError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Json.h"

namespace {

void walk(const engine::JsonValue& value, int depth) {
    if (depth > 64)
        return;
    if (value.isObject()) {
        for (const auto& [key, member] : value.asObject())
            walk(member, depth + 1);
    } else if (value.isArray()) {
        for (const auto& element : value.asArray())
            walk(element, depth + 1);
    } else if (value.isString()) {
        (void)value.asString();
    } else if (value.isNumber()) {
        (void)value.asNumber();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto document = engine::JsonDocument::parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
        walk(document.root(), 0);
    } catch (const engine::JsonError&) {
    }
    return 0;
}
