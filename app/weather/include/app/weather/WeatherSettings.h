#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace globelens {

// Where the weather service is and the key the app is known to it by. The key comes from the
// environment or a file named on the command line, never from the package, and is never
// written anywhere: addresses go to the log through redact().
struct WeatherSettings {
    // The service's root, ending in "/".
    std::string server;
    // Empty when none was given.
    std::string key;

    // The packaged "WeatherServer" of File/Json/Settings, then GLOBELENS_WEATHER_SERVER, then
    // `server`; the key from `keyFile` when given (its first line, trimmed), else from
    // GLOBELENS_WEATHER_KEY. A key file that cannot be read throws std::runtime_error.
    static WeatherSettings resolve(const engine::Resources* resources,
                                   const std::optional<std::string>& server,
                                   const std::optional<std::filesystem::path>& keyFile);

    // `text` with every occurrence of the key replaced by "***".
    std::string redact(std::string_view text) const;
};

// A root address ending in "/".
std::string serviceRoot(std::string_view address);

}  // namespace globelens
