#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tracker/Dataset.h"
#include "tracker/Image.h"

namespace tracker {

struct BuildOptions {
    // The picture is analysed at this width (keeps results independent of the file's size).
    int analysisWidth = 480;
    // Features are learnt from this many simulated camera views of the picture, up to this
    // tilt; the ones found again in the most views are kept. See docs/dataset-format.md.
    int trainingViews = 128;
    double maxTiltDegrees = 70.0;
    int keptFeatures = 1000;
    int thumbnailWidth = 64;
};

struct TargetPicture {
    std::string name;
    Image picture;
    double widthMetres = 0.0;
};

// Computes the features of one picture. Nullopt (with a log line) for an empty picture or a
// non-positive width.
std::optional<TargetData> buildTarget(const TargetPicture& picture,
                                      const BuildOptions& options = {});

// Called after each target with (targets done, targets in all).
using BuildProgress = std::function<void(std::size_t done, std::size_t total)>;

// Nullopt (with a log line) if any picture fails or two share a name.
std::optional<Dataset> buildDataset(const std::string& name,
                                    const std::vector<TargetPicture>& pictures,
                                    const BuildOptions& options = {},
                                    const BuildProgress& progress = {});

}  // namespace tracker
