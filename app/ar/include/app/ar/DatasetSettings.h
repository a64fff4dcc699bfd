#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace globelens {

// Where the tracking dataset is downloaded from and kept. Provided as an engine service.
struct DatasetSettings {
    // Packaged settings file and its member naming the dataset server.
    static constexpr std::string_view kSettingsResource = "File/Json/Settings";
    static constexpr std::string_view kServerKey = "DatasetServer";
    // Environment variable that overrides the packaged server.
    static constexpr const char* kServerVariable = "GLOBELENS_DATASET_SERVER";

    // "https://host[:port]" without a path; empty when no server is set.
    std::string server;
    // The app's data folder: persistent and writable, unlike the packaged assets.
    std::filesystem::path dataFolder;

    // The folder of the AR engine's datasets under the data folder; the dataset is stored and
    // loaded here.
    std::filesystem::path datasetFolder() const;
    // The address of a path ("/Uploads/...") on the server.
    std::string url(std::string_view path) const { return server + std::string(path); }

    // The server from the first of: `serverOption` (the command line), the environment
    // variable, the packaged settings file. Throws what datasetServerOrigin throws.
    static DatasetSettings resolve(const engine::Resources& resources,
                                   std::filesystem::path dataFolder,
                                   const std::optional<std::string>& serverOption = {});
};

// A host name ("bucket.example.com", "127.0.0.1:8443", "[::1]:8443") or an https origin as
// the origin requests go to. The dataset is only fetched over https: any other scheme, a path,
// a query or user information throws std::invalid_argument. Empty stays empty.
std::string datasetServerOrigin(std::string_view hostOrOrigin);

}  // namespace globelens
