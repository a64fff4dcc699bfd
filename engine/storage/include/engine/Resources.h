#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Json.h"

namespace engine {

// What a resource is used as; it decides which file extensions may stand for it.
enum class ResourceKind {
    Text,      // .json .txt .xml .csv
    Audio,     // .ogg .wav
    Picture,   // .png .jpg .jpeg
    Template,  // .json: UI templates
    Scene,     // .json
};

// The extensions of a kind, most preferred first, with their dot and in lower case.
std::span<const std::string_view> resourceExtensions(ResourceKind kind);

// The packaged resources under one assets folder, addressed by path without extension:
// "File/Json/UIPlanes" is <root>/File/Json/UIPlanes.json, "Sources/BGM" may be BGM.ogg or BGM.wav.
// A resource is a file in the named folder whose stem equals the last path component; when
// several extensions are present the kind's order decides. Folder listings are read once and
// cached, since packaged content does not change while the app runs.
//
// Missing resources are absent (std::nullopt). So are paths that could leave the root: empty,
// absolute, with "." or ".." or empty components, with backslashes or NUL characters.
// A resource that exists but cannot be read is an error (std::system_error).
class Resources {
  public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The file that stands for the resource, or nothing.
    std::optional<std::filesystem::path> resolve(std::string_view path, ResourceKind kind) const;

    // The contents of a Text resource; a leading UTF-8 byte order mark is dropped.
    std::optional<std::string> text(std::string_view path) const;
    std::optional<std::vector<std::uint8_t>> bytes(std::string_view path, ResourceKind kind) const;
    // A Text resource parsed as JSON under the resource path as source name (error messages read
    // "File/Json/UIPlanes: ..."); throws JsonError when it is malformed. Read without a copy into
    // the parser's padded buffer, for the several-megabyte tables. Keep the result in a variable:
    // views taken through `resources.json(p)->...` die with the temporary.
    std::optional<JsonDocument> json(std::string_view path) const;

    // Forgets the cached folder listings, for content that changed on disk.
    void refresh();

    static bool isValidPath(std::string_view path);

  private:
    // Stem -> file names with that stem, sorted.
    using Listing = std::unordered_map<std::string, std::vector<std::string>>;

    std::shared_ptr<const Listing> listing(std::string_view folder) const;

    std::filesystem::path root_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::string, std::shared_ptr<const Listing>> listings_;
};

}  // namespace engine
