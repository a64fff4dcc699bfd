#include "app/weather/WeatherReply.h"

#include "engine/Json.h"

namespace globelens {

namespace {

using engine::JsonObject;
using engine::JsonValue;

// Throws JsonError when a member is missing or of another type.
std::string number(const JsonObject& o, std::string_view key) {
    const JsonValue v = o.require(key);
    if (!v.isNumber())
        v.fail("is not a number");
    return v.asText();
}

JsonObject day(const JsonObject& daily, std::string_view series, std::size_t i) {
    return engine::requireArray(daily, series).at(i).asObject();
}

}  // namespace

std::optional<WeatherReply> WeatherReply::read(std::string_view text) {
    try {
        const auto doc = engine::JsonDocument::parse(text, "weather reply");
        const JsonObject root = doc.rootObject();
        if (auto status = root.find("status");
            status && status->isString() && status->asString() == "failed")
            return std::nullopt;
        const JsonObject daily =
            engine::requireObject(engine::requireObject(root, "result"), "daily");
        WeatherReply reply;
        for (std::size_t i = 0; i < reply.days.size(); ++i) {
            Day& d = reply.days[i];
            const JsonObject t = day(daily, "temperature", i);
            d.min = number(t, "min");
            d.max = number(t, "max");
            d.humidity = number(day(daily, "humidity", i), "avg");
            d.skycon = std::string(engine::requireString(day(daily, "skycon", i), "value"));
            const JsonObject wind = day(daily, "wind", i);
            d.direction = number(engine::requireObject(wind, "avg"), "direction");
            d.minSpeed = number(engine::requireObject(wind, "min"), "speed");
            d.maxSpeed = number(engine::requireObject(wind, "max"), "speed");
        }
        const JsonObject uv =
            engine::requireArray(engine::requireObject(daily, "life_index"), "ultraviolet")
                .at(0)
                .asObject();
        const JsonValue index = uv.require("index");
        if (!index.isString() && !index.isNumber())
            index.fail("is neither text nor a number");
        reply.ultraviolet = index.asText();
        return reply;
    } catch (const engine::JsonError&) {
        return std::nullopt;
    }
}

}  // namespace globelens
