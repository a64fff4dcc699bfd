#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/Image.h"

namespace tracker {

// Bytes per binary feature descriptor (256-bit ORB descriptors).
inline constexpr int kDescriptorBytes = 32;

// A feature of a target picture, in pixels of the picture at its full size.
struct FeaturePoint {
    float x = 0.0f;
    float y = 0.0f;
    // Pyramid level the feature was found on.
    std::uint8_t octave = 0;
    // Which synthetic view of the picture it came from (0 = frontal, then tilted views).
    std::uint8_t view = 0;
};

// Everything the tracker knows about one image target.
struct TargetData {
    std::string name;
    double widthMetres = 0.0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::vector<FeaturePoint> features;
    // kDescriptorBytes per feature, in the order of `features`.
    std::vector<std::uint8_t> descriptors;
    // Small blurred grey copy of the picture; detections are checked against it.
    Image thumbnail;

    double heightMetres() const {
        return pictureWidth > 0 ? widthMetres * pictureHeight / pictureWidth : 0.0;
    }
    const std::uint8_t* descriptor(std::size_t i) const {
        return descriptors.data() + i * kDescriptorBytes;
    }
};

// A named set of image targets, stored as "<name>.xml" (the targets) beside "<name>.dat"
// (the feature data).
class Dataset {
  public:
    Dataset() = default;
    explicit Dataset(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<TargetData>& targets() const { return targets_; }
    const TargetData* find(std::string_view name) const;
    std::vector<std::string> trackableNames() const;

    // False (with a log line) when the name is taken or the data is inconsistent.
    bool addTarget(TargetData target);

    // Reads `xmlPath` and the DAT file of the same base name in the same folder. Any problem
    // (missing file, malformed content, files that disagree) is logged and gives nullopt.
    static std::optional<Dataset> load(const std::filesystem::path& xmlPath);

    // Writes the XML file and its DAT file; false (with a log line) on failure.
    bool save(const std::filesystem::path& xmlPath) const;

  private:
    std::string name_;
    std::vector<TargetData> targets_;
};

}  // namespace tracker
