#include "app/weather/WeatherSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/Resources.h"

namespace globelens {

namespace {

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

}  // namespace

std::string serviceRoot(std::string_view address) {
    std::string root(address);
    if (!root.empty() && root.back() != '/')
        root.push_back('/');
    return root;
}

WeatherSettings WeatherSettings::resolve(const engine::Resources* resources,
                                         const std::optional<std::string>& server,
                                         const std::optional<std::filesystem::path>& keyFile) {
    WeatherSettings s;
    if (resources)
        if (auto table = resources->json("File/Json/Settings"))
            if (auto value = table->rootObject().find("WeatherServer"))
                s.server = std::string(value->asString());
    if (auto env = environment("GLOBELENS_WEATHER_SERVER"))
        s.server = *env;
    if (server)
        s.server = *server;
    if (!s.server.empty())
        s.server = serviceRoot(s.server);
    if (keyFile) {
        std::ifstream in(*keyFile, std::ios::binary);
        if (!in)
            throw std::runtime_error("the weather key file " + keyFile->string() +
                                     " cannot be read");
        std::string line;
        std::getline(in, line);
        s.key = trimmed(line);
    } else if (auto env = environment("GLOBELENS_WEATHER_KEY")) {
        s.key = trimmed(*env);
    }
    return s;
}

std::string WeatherSettings::redact(std::string_view text) const {
    std::string out(text);
    if (key.empty())
        return out;
    for (auto at = out.find(key); at != std::string::npos; at = out.find(key, at + 3))
        out.replace(at, key.size(), "***");
    return out;
}

}  // namespace globelens
