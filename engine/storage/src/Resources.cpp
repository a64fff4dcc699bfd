#include "engine/Resources.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "FileRead.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 4> textExtensions{".json", ".txt", ".xml", ".csv"};
constexpr std::array<std::string_view, 2> audioExtensions{".ogg", ".wav"};
constexpr std::array<std::string_view, 3> pictureExtensions{".png", ".jpg", ".jpeg"};
constexpr std::array<std::string_view, 1> jsonExtensions{".json"};

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Splits a valid path into its folder ("File/Json", "" at the root) and its last component.
std::pair<std::string_view, std::string_view> splitPath(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {std::string_view(), path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

void dropByteOrderMark(std::string& text) {
    if (std::string_view(text).starts_with(byteOrderMark))
        text.erase(0, byteOrderMark.size());
}

}  // namespace

std::span<const std::string_view> resourceExtensions(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Text:
            return textExtensions;
        case ResourceKind::Audio:
            return audioExtensions;
        case ResourceKind::Picture:
            return pictureExtensions;
        case ResourceKind::Template:
        case ResourceKind::Scene:
            return jsonExtensions;
    }
    return {};
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

bool Resources::isValidPath(std::string_view path) {
    if (path.empty())
        return false;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        const auto component = path.substr(start, slash - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        if (component.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::shared_ptr<const Resources::Listing> Resources::listing(std::string_view folder) const {
    const std::lock_guard lock(mutex_);
    const std::string key(folder);
    if (const auto it = listings_.find(key); it != listings_.end())
        return it->second;

    auto files = std::make_shared<Listing>();
    std::error_code error;
    // A missing folder lists as empty: every resource in it is absent.
    for (std::filesystem::directory_iterator it(root_ / key, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const auto& file = it->path();
        (*files)[file.stem().string()].push_back(file.filename().string());
    }
    for (auto& [stem, names] : *files)
        std::sort(names.begin(), names.end());
    listings_.emplace(key, files);
    return files;
}

std::optional<std::filesystem::path> Resources::resolve(std::string_view path,
                                                        ResourceKind kind) const {
    if (!isValidPath(path))
        return std::nullopt;
    const auto [folder, stem] = splitPath(path);
    const auto files = listing(folder);
    const auto found = files->find(std::string(stem));
    if (found == files->end())
        return std::nullopt;
    // Extension order first, then the sorted name, so that "a.PNG" and "a.png" side by side
    // resolve the same way on every run.
    for (const auto extension : resourceExtensions(kind)) {
        for (const auto& name : found->second) {
            const std::string_view rest = std::string_view(name).substr(stem.size());
            if (equalsIgnoringAsciiCase(rest, extension))
                return root_ / std::string(folder) / name;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::text(std::string_view path) const {
    const auto file = resolve(path, ResourceKind::Text);
    if (!file)
        return std::nullopt;
    auto content = detail::readFile<std::string>(*file);
    if (content)
        dropByteOrderMark(*content);
    return content;
}

std::optional<std::vector<std::uint8_t>> Resources::bytes(std::string_view path,
                                                          ResourceKind kind) const {
    const auto file = resolve(path, kind);
    if (!file)
        return std::nullopt;
    return detail::readFile<std::vector<std::uint8_t>>(*file);
}

std::optional<JsonDocument> Resources::json(std::string_view path) const {
    const auto file = resolve(path, ResourceKind::Text);
    if (!file)
        return std::nullopt;
    auto content = detail::readFile<std::string>(*file, JsonDocument::padding);
    if (!content)
        return std::nullopt;
    dropByteOrderMark(*content);
    return JsonDocument::parsePadded(*content, content->capacity(), std::string(path));
}

void Resources::refresh() {
    const std::lock_guard lock(mutex_);
    listings_.clear();
}

}  // namespace engine
