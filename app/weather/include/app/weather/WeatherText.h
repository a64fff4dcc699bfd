#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace globelens {

// The texts of the weather page, made from the service's values as they come (JSON numbers in
// their decimal form). All of them are Chinese whatever the language setting.

// Sky code to its name; "" for a code the table lacks. Codes are compared exactly.
std::string GetTQ(std::string_view code);
// Degrees to one of 16 compass points; each sector includes its upper bound. Anything outside
// (11.25, 348.75], or not a number, is north.
std::string GetWindDir(std::string_view degrees);
// km/h to the Beaufort force, extended to 17; above 220 or not a number gives "0".
std::string GetWindRang(std::string_view speed);
// An English weekday to its Chinese name; "" for any other text.
std::string changelanguage(std::string_view day);

// A value parsed as a 32-bit float, NaN when the text is not a number.
float parseFloat(std::string_view text);
// A 32-bit value in general format with at most seven significant digits ("116.4074", "62").
std::string generalText(float value);
// Temperature: truncated toward zero ("-3.7" gives "-3", "-0.4" gives "0").
std::string wholeDegrees(std::string_view value);
// Humidity as a percentage of a fraction ("0.62" gives "62").
std::string percent(std::string_view fraction);
// "yyyy-MM-dd" and the Chinese weekday of the local date at `when`.
std::string dateLine(std::time_t when);

// The forecast's address: base (with its trailing "/") + "v2.5/" + key + "/" + lng + "," + lat
// + "/daily.json", the coordinates in general format.
std::string forecastAddress(std::string_view base, std::string_view key, float lng, float lat);

}  // namespace globelens
