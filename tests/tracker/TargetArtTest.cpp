#include <gtest/gtest.h>

#include <algorithm>
#include <opencv2/core.hpp>

#include "TargetArt.h"

namespace {

bool same(const tracker::Image& a, const tracker::Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.byteCount(), b.data(), b.data() + b.byteCount());
}

// The tests' scenes are drawn from seeds: the same seed gives the same picture whatever the
// process drew before, so a test passes or fails alike alone and in a whole run.
TEST(TargetArt, ASeedDrawsTheSamePictureWhateverRanBefore) {
    for (const auto kind : {tracker::ClutterKind::Noise, tracker::ClutterKind::Shapes,
                            tracker::ClutterKind::Stripes}) {
        SCOPED_TRACE(static_cast<int>(kind));
        cv::theRNG().state = 1;
        const tracker::Image first = tracker::drawClutter(kind, 42, 160, 120);
        cv::theRNG().state = 0x5EED;
        EXPECT_TRUE(same(first, tracker::drawClutter(kind, 42, 160, 120)));
        EXPECT_FALSE(same(first, tracker::drawClutter(kind, 43, 160, 120)));
    }
    tracker::GlobeArtOptions art;
    art.seed = 7;
    cv::theRNG().state = 1;
    const tracker::Image first = tracker::drawGlobeRegion(art);
    cv::theRNG().state = 0x5EED;
    EXPECT_TRUE(same(first, tracker::drawGlobeRegion(art)));
}

}  // namespace
