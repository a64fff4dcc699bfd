#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracker {

class ObjectTracker;

// A set of image targets made by the object tracker and loaded from an XML/DAT file pair.
// Owned by its tracker; the handle stays valid until the tracker destroys it.
class ArDataset {
  public:
    ArDataset(const ArDataset&) = delete;
    ArDataset& operator=(const ArDataset&) = delete;

    // Loads the XML file at an absolute path (the DAT file of the same base name beside it),
    // replacing what was loaded before. A failure is logged and leaves the dataset empty;
    // an active dataset cannot be loaded again.
    bool load(const std::string& xmlPath);
    // Loads "<name>.xml" from the first dataset search folder that holds the pair.
    bool loadByName(std::string_view name);

    bool isLoaded() const { return backendId_.has_value(); }
    bool isActive() const { return active_; }
    // The XML path it was loaded from; empty when not loaded.
    const std::string& path() const { return path_; }
    const std::vector<std::string>& trackableNames() const { return names_; }
    bool hasTrackable(std::string_view name) const;
    // The XML or DAT file it was loaded from is not as it was then (replaced, changed or gone),
    // so a fresh load would give something else.
    bool filesChanged() const;

  private:
    friend class ObjectTracker;
    // Size and modification time of a file; empty when it is not there.
    struct FileStamp {
        std::optional<std::uintmax_t> size;
        std::optional<std::int64_t> modified;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const std::string& path);
    static std::string datPathOf(const std::string& xmlPath);

    explicit ArDataset(ObjectTracker& tracker) : tracker_(tracker) {}
    void unload();

    ObjectTracker& tracker_;
    std::optional<int> backendId_;
    std::string path_;
    std::vector<std::string> names_;
    FileStamp xmlStamp_;
    FileStamp datStamp_;
    bool active_ = false;
};

}  // namespace tracker
