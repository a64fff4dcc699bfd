/*
 * Turns pictures into trained targets and gathers them into a dataset. Each picture is checked,
 * made grey, resized for feature learning and given a thumbnail; the dataset's addTarget() then
 * accepts or refuses the result. The first failure ends the whole build without a dataset.
 */
#include "tracker/DatasetBuilder.h"

#include <cmath>
#include <opencv2/imgproc.hpp>
#include <set>

#include "CvBridge.h"
#include "FeatureTraining.h"
#include "Thumbnail.h"
#include "tracker/Log.h"

namespace tracker {

std::optional<TargetData> buildTarget(const TargetPicture& picture, const BuildOptions& options) {
    if (picture.name.empty()) {
        log(LogLevel::Error, "a target needs a name");
        return std::nullopt;
    }
    if (picture.picture.empty()) {
        log(LogLevel::Error, "target '" + picture.name + "': the picture is empty");
        return std::nullopt;
    }
    // The negated comparison also catches NaN, which a plain "<= 0.0" test would let through.
    if (!(picture.widthMetres > 0.0) || !std::isfinite(picture.widthMetres)) {
        log(LogLevel::Error, "target '" + picture.name + "': the physical width must be positive");
        return std::nullopt;
    }
    TargetData target;
    target.name = picture.name;
    target.widthMetres = picture.widthMetres;
    target.pictureWidth = picture.picture.width();
    target.pictureHeight = picture.picture.height();

    // Learning works on a picture of fixed width, so results do not depend on the file's size.
    const cv::Mat grey = greyOf(picture.picture.view());
    // With an analysis width of 500, a 2000x1000 picture gets scale 0.25 and becomes 500x250. A
    // 4000x2 picture would round to 0 rows, which the lower bound of 1 prevents. Area averaging
    // avoids aliasing when shrinking.
    const double scale = static_cast<double>(options.analysisWidth) / grey.cols;
    cv::Mat base;
    cv::resize(grey, base,
               cv::Size(options.analysisWidth,
                        std::max(1, static_cast<int>(std::lround(grey.rows * scale)))),
               0, 0, scale < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);

    TrainingOptions training;
    training.keep = options.keptFeatures;
    training.views = options.trainingViews;
    training.maxTiltDegrees = options.maxTiltDegrees;
    learnFeatures(base, target, training);
    // Made from the full-size grey picture, not from the resized one used for learning.
    target.thumbnail = makeThumbnail(grey, options.thumbnailWidth);
    return target;
}

std::optional<Dataset> buildDataset(const std::string& name,
                                    const std::vector<TargetPicture>& pictures,
                                    const BuildOptions& options, const BuildProgress& progress) {
    Dataset dataset(name);
    // Names are compared before any training starts, so a duplicate fails at once and not after
    // costly work.
    std::set<std::string> names;
    for (const TargetPicture& p : pictures) {
        if (!names.insert(p.name).second) {
            log(LogLevel::Error,
                "dataset " + name + ": target name '" + p.name + "' is used twice");
            return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        std::optional<TargetData> target = buildTarget(pictures[i], options);
        if (!target || !dataset.addTarget(std::move(*target))) {
            return std::nullopt;
        }
        // Reported after a target is stored, so the last call has both numbers equal.
        if (progress) {
            progress(i + 1, pictures.size());
        }
    }
    return dataset;
}

}  // namespace tracker
