#include "app/weather/WeatherText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace globelens {

std::string GetTQ(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> names{{
        {"CLEAR_DAY", "晴"},
        {"CLEAR_NIGHT", "晴"},
        {"PARTLY_CLOUDY_DAY", "多云"},
        {"PARTLY_CLOUDY_NIGHT", "多云"},
        {"CLOUDY", "阴"},
        {"WIND", "大风"},
        {"LIGHT_HAZE", "轻度雾霾"},
        {"MODERATE_HAZE", "中度雾霾"},
        {"HEAVY_HAZE", "重度雾霾"},
        {"FOG", "雾"},
        {"LIGHT_RAIN", "小雨"},
        {"MODERATE_RAIN", "中雨"},
        {"HEAVY_RAIN", "大雨"},
        {"STORM_RAIN", "暴雨"},
        {"LIGHT_SNOW", "小雪"},
        {"MODERATE_SNOW", "中雪"},
        {"HEAVY_SNOW", "大雪"},
        {"STORM_SNOW", "暴雪"},
        {"DUST", "浮尘"},
        {"SAND", "沙尘"},
    }};
    for (const auto& [c, name] : names)
        if (c == code)
            return std::string(name);
    return "";
}

float parseFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range)
        return std::numeric_limits<float>::infinity();
    if (ec != std::errc() || ptr != end)
        return std::numeric_limits<float>::quiet_NaN();
    return value;
}

std::string GetWindDir(std::string_view degrees) {
    static constexpr std::array<std::string_view, 15> points{
        "北东北", "东北", "东东北", "东", "东东南", "东南", "南东南", "南",
        "南西南", "西南", "西西南", "西", "西西北", "西北", "北西北"};
    const float d = parseFloat(degrees);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float low = 11.25f + 22.5f * static_cast<float>(i);
        if (d > low && d <= low + 22.5f)
            return std::string(points[i]);
    }
    return "北";
}

std::string GetWindRang(std::string_view speed) {
    // The lowest speed of each force from 1 to 17.
    static constexpr std::array<float, 17> from{1,  6,   12,  20,  29,  39,  50,  62, 75,
                                                89, 103, 118, 134, 150, 167, 184, 202};
    const float v = parseFloat(speed);
    if (!(v >= from[0]) || v > 220)
        return "0";
    int force = 0;
    while (force < static_cast<int>(from.size()) && v >= from[static_cast<std::size_t>(force)])
        ++force;
    return std::to_string(force);
}

std::string changelanguage(std::string_view day) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> days{{
        {"Sunday", "星期日"},
        {"Monday", "星期一"},
        {"Tuesday", "星期二"},
        {"Wednesday", "星期三"},
        {"Thursday", "星期四"},
        {"Friday", "星期五"},
        {"Saturday", "星期六"},
    }};
    for (const auto& [english, chinese] : days)
        if (english == day)
            return std::string(chinese);
    return "";
}

std::string generalText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

std::string wholeDegrees(std::string_view value) {
    const float t = parseFloat(value);
    if (!std::isfinite(t) || std::fabs(t) >= 2147483648.0f)
        return "0";
    return std::to_string(static_cast<int>(t));
}

std::string percent(std::string_view fraction) {
    const float h = parseFloat(fraction);
    const float scaled = h * 100.0f;
    return generalText(scaled);
}

std::string dateLine(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    // The English name first, whatever the process locale, as the conversion expects it.
    static constexpr std::array<std::string_view, 7> english{
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return std::string(date) + " " +
           changelanguage(english[static_cast<std::size_t>(local.tm_wday % 7)]);
}

std::string forecastAddress(std::string_view base, std::string_view key, float lng, float lat) {
    return std::string(base) + "v2.5/" + std::string(key) + "/" + generalText(lng) + "," +
           generalText(lat) + "/daily.json";
}

}  // namespace globelens
