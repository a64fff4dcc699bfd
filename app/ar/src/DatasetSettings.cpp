#include "app/ar/DatasetSettings.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "engine/Json.h"
#include "engine/Resources.h"
#include "tracker/ar/ArEngine.h"

namespace globelens {

namespace {

bool isHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

bool isPort(std::string_view s) {
    if (s.empty() || s.size() > 5)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// host, host:port, [v6] or [v6]:port
bool isAuthority(std::string_view s) {
    if (s.starts_with('[')) {
        const auto close = s.find(']');
        if (close == std::string_view::npos || close == 1)
            return false;
        for (char c : s.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return false;
        const auto rest = s.substr(close + 1);
        return rest.empty() || (rest.front() == ':' && isPort(rest.substr(1)));
    }
    const auto colon = s.find(':');
    const auto host = s.substr(0, colon);
    if (host.empty())
        return false;
    for (char c : host)
        if (!isHostCharacter(c))
            return false;
    return colon == std::string_view::npos || isPort(s.substr(colon + 1));
}

}  // namespace

std::filesystem::path DatasetSettings::datasetFolder() const {
    return dataFolder / tracker::ArEngine::kDatasetFolderName;
}

std::string datasetServerOrigin(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.empty())
        return {};
    std::string_view authority = text;
    if (const auto scheme = text.find("://"); scheme != std::string_view::npos) {
        std::string lower;
        for (char c : text.substr(0, scheme))
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (lower != "https")
            throw std::invalid_argument("the dataset server is reached over https only, not " +
                                        std::string(text));
        authority = text.substr(scheme + 3);
    }
    if (authority.ends_with('/'))
        authority.remove_suffix(1);
    if (!isAuthority(authority))
        throw std::invalid_argument(
            "the dataset server must be a host name (with an optional "
            "port) or an https origin, not " +
            std::string(text));
    return "https://" + std::string(authority);
}

DatasetSettings DatasetSettings::resolve(const engine::Resources& resources,
                                         std::filesystem::path dataFolder,
                                         const std::optional<std::string>& serverOption) {
    DatasetSettings settings;
    settings.dataFolder = std::move(dataFolder);
    if (serverOption) {
        settings.server = datasetServerOrigin(*serverOption);
    } else if (const char* variable = std::getenv(kServerVariable); variable && *variable) {
        settings.server = datasetServerOrigin(variable);
    } else if (auto document = resources.json(kSettingsResource)) {
        if (auto server = engine::optionalString(document->rootObject(), kServerKey))
            settings.server = datasetServerOrigin(*server);
    }
    return settings;
}

}  // namespace globelens
