#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "DatasetTool.h"
#include "GlobePrint.h"
#include "PdfPageCount.h"
#include "Scenes.h"
#include "tracker/ImageIo.h"
#include "tracker/ImageTracker.h"

namespace {

namespace fs = std::filesystem;
using tracker::GoreLayout;
using tracker::PointMm;

const std::string kAssets = GLOBELENS_ASSETS_DIR;
const std::string kLayout = kAssets + "/Tracking/Quorvane.globe.json";

bool insidePolygon(const std::vector<PointMm>& polygon, PointMm p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const PointMm& a = polygon[i];
        const PointMm& b = polygon[j];
        if ((a[1] > p[1]) != (b[1] > p[1]) &&
            p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0]) {
            inside = !inside;
        }
    }
    return inside;
}

using testsupport::pdfPageCount;

TEST(GlobePrintTest, EveryPlaceLandsOnExactlyOnePieceAndTabsStayOutside) {
    for (int count : {12, 16}) {
        const GoreLayout gores(count, 100.0, 6.0);
        std::vector<std::vector<PointMm>> outlines;
        for (std::size_t p = 0; p < gores.pieceCount(); ++p) {
            outlines.push_back(gores.outline(p));
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(-180.0, 180.0);
        for (int i = 0; i < 3000; ++i) {
            // The equator and the seams themselves are included: they must not fall between.
            const double la = i % 10 == 0 ? 0.0 : lat(random);
            const double lo = i % 10 == 1 ? -180.0 + 360.0 / count * (i % count) : lon(random);
            int holders = 0;
            for (std::size_t p = 0; p < gores.pieceCount(); ++p) {
                const auto place = gores.placeAt(p, gores.toPiece(p, la, lo));
                if (!place) {
                    continue;
                }
                ++holders;
                EXPECT_EQ(p, gores.pieceAt(la, lo)) << la << ", " << lo;
                EXPECT_NEAR((*place)[0], la, 1e-9);
                EXPECT_NEAR(std::remainder((*place)[1] - lo, 360.0), 0.0, 1e-9);
                // The printed outline holds it too (away from its sampled corners).
                const PointMm q = gores.toPiece(p, la, lo);
                if (std::abs(std::abs(q[0]) - gores.halfWidthMm(q[1])) > 0.2 && q[1] > 0.2) {
                    EXPECT_TRUE(insidePolygon(outlines[p], q)) << la << ", " << lo;
                }
            }
            EXPECT_EQ(holders, 1) << la << ", " << lo;
        }
        for (std::size_t p = 0; p < gores.pieceCount(); ++p) {
            const auto tabs = gores.tabs(p);
            const auto outline = gores.outline(p);
            ASSERT_EQ(tabs.size(), gores.north(p) ? 2u : 1u) << gores.name(p);
            const auto box = gores.extent(p);
            for (const auto& tab : tabs) {
                double area = 0.0;
                for (std::size_t i = 0, j = tab.size() - 1; i < tab.size(); j = i++) {
                    area += tab[j][0] * tab[i][1] - tab[i][0] * tab[j][1];
                }
                EXPECT_GT(std::abs(area) / 2.0, 50.0) << gores.name(p);
                double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
                for (const PointMm& q : tab) {
                    x0 = std::min(x0, q[0]);
                    x1 = std::max(x1, q[0]);
                    y0 = std::min(y0, q[1]);
                    y1 = std::max(y1, q[1]);
                }
                for (double x = x0; x <= x1; x += 0.5) {
                    for (double y = y0; y <= y1; y += 0.5) {
                        if (!insidePolygon(tab, {x, y})) {
                            continue;
                        }
                        ASSERT_FALSE(insidePolygon(outline, {x, y}))
                            << gores.name(p) << " tab covers " << x << ", " << y;
                        // Between the cut line's points it bulges by microns.
                        if (gores.placeAt(p, {x, y})) {
                            ASSERT_LT(gores.halfWidthMm(y) - std::abs(x), 0.01)
                                << gores.name(p) << " tab covers " << x << ", " << y;
                        }
                    }
                }
                for (const PointMm& q : tab) {
                    EXPECT_GE(q[0], box[0] - 1e-9);
                    EXPECT_LE(q[0], box[2] + 1e-9);
                    EXPECT_GE(q[1], box[1] - 1e-9);
                    EXPECT_LE(q[1], box[3] + 1e-9);
                }
            }
        }
    }
}

TEST(GlobePrintTest, GlobeCommandWritesGorePagesAndInstructions) {
    struct Case {
        std::vector<std::string> options;
        int code;
        int pages;  // gore pages + 1 page of instructions
        std::string message;
    };
    const Case cases[] = {
        {{"--diameter", "20"}, 0, 8 + 1, "24 pieces of a 20 cm globe"},
        {{"--paper", "letter", "--variant", "1"}, 0, 12 + 1, "30 cm globe with 14 targets"},
        {{"--diameter", "20", "--gores", "16"}, 0, 11 + 1, "32 pieces"},
        {{"--diameter", "45"}, 1, 0, "do not fit a4 paper; at most 33"},
        {{"--variant", "2"}, 1, 0, "no variant 2"},
        {{"--gores", "8"}, 2, 0, "--gores must be"},
        {{"--paper", "a3"}, 2, 0, "--paper must be a4 or letter"},
        {{"--pictures", "/nonexistent"}, 1, 0, "no picture for target '1'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path pdf =
            fs::path(::testing::TempDir()) / ("globe-" + std::to_string(n++) + ".pdf");
        std::vector<std::string> args = {"globe", kLayout, "--output", pdf.string(), "--dpi", "72"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        std::ostringstream out, err;
        EXPECT_EQ(tracker::runDatasetTool(args, out, err), c.code) << err.str();
        EXPECT_NE((out.str() + err.str()).find(c.message), std::string::npos)
            << out.str() << err.str();
        if (c.code == 0) {
            EXPECT_EQ(pdfPageCount(pdf), c.pages) << c.options[0];
        }
    }
}

// The printed pieces wrapped back onto a sphere: the synthetic camera sees the assembled
// globe around a target, and the tracker must find the target there.
struct SphereView {
    std::string target;
    double coverage;
    double tilt;
    double direction;
    double roll;
};

struct SphereResult {
    bool found = false;
    double cornerError = 0.0;  // pixels, worst corner
};

// Tracks `camera`'s first picture for a few frames; the worst corner error of `name`.
SphereResult track(const tracker::SyntheticCamera& camera, const std::string& name, double width,
                   double height) {
    tracker::ImageTracker t;
    t.activateDataset(t.addDataset(scenes::quorvane()));
    for (std::uint64_t i = 0; i < 4; ++i) {
        t.processFrame(camera.render(i));
    }
    SphereResult result;
    const auto state = t.targetState(name);
    if (!state) {
        return result;
    }
    result.found = true;
    const double xs[] = {-0.5 * width, 0.5 * width, 0.5 * width, -0.5 * width};
    const double ys[] = {-0.5 * height, -0.5 * height, 0.5 * height, 0.5 * height};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto p = camera.project(0, 3, xs[k], ys[k]);
        result.cornerError =
            std::max(result.cornerError,
                     std::hypot((*p)[0] - state->corners[k][0], (*p)[1] - state->corners[k][1]));
    }
    return result;
}

class AssembledGlobe {
  public:
    AssembledGlobe(double dpi, std::size_t variants)
        : layout_(tracker::GlobeLayout::load(kLayout)),
          map_(*tracker::loadImage(kAssets + "/Art/Globe/Earth.jpg")) {
        for (std::size_t v = 0; v < variants; ++v) {
            tracker::GlobePrintOptions options;
            options.variant = v;
            options.dpi = dpi;
            prints_.push_back(
                tracker::makeGlobePrint(layout_, map_, kAssets + "/Tracking/Targets", options));
        }
    }

    // The result on the globe, and that of the target's sticker alone on a bare sphere.
    std::pair<SphereResult, SphereResult> view(const SphereView& v, std::uint64_t seed) {
        const auto found = layout_.find(v.target);
        const tracker::GlobePrint& print = prints_.at(found->variant);
        const double radius = 0.5 * print.diameterMetres;
        // The globe up to about 30 degrees around the target. The camera sizes its sampling of
        // a picture by its projected outline, which a patch reaching the limb would understate.
        const double size = 1.0 * radius;
        auto patch = patches_.find(v.target);
        if (patch == patches_.end()) {
            patch = patches_
                        .emplace(v.target, tracker::assembledPatch(print.gores, print.rasters,
                                                                   layout_.frame(*found->target),
                                                                   radius, size, 1000))
                        .first;
        }
        auto camera = scenes::clutteredCamera(static_cast<int>(seed), seed);
        const tracker::Pose truth = scenes::viewPose(v.coverage, v.tilt, v.direction, v.roll);
        camera->addTarget(
            patch->second, size,
            [truth](std::uint64_t) { return std::optional<tracker::Pose>(truth); }, radius);
        tracker::SyntheticEffects effects;
        effects.noiseSigma = 3.0;
        effects.blurSigma = 0.7;
        camera->setEffects(effects);
        const double w = found->target->width, h = 0.75 * w;
        const SphereResult result = track(*camera, v.target, w, h);
        // The same sticker alone on a bare sphere, for comparison.
        auto bare = scenes::clutteredCamera(static_cast<int>(seed), seed);
        bare->addTarget(
            scenes::targetPicture(std::stoi(v.target)), w,
            [truth](std::uint64_t) { return std::optional<tracker::Pose>(truth); }, radius);
        bare->setEffects(effects);
        const SphereResult alone = track(*bare, v.target, w, h);
        return {result, alone};
    }

  private:
    tracker::GlobeLayout layout_;
    tracker::Image map_;
    std::vector<tracker::GlobePrint> prints_;
    std::map<std::string, tracker::Image> patches_;
};

TEST(GlobePrintTest, TrackerFindsTheTargetsOnTheAssembledGlobe) {
    AssembledGlobe globe(150.0, 1);
    // Targets across a seam (1, 2) and across the equator (9).
    const SphereView views[] = {
        {"1", 0.12, 0.0, 0.0, 0.0},
        {"1", 0.06, 35.0, 90.0, 20.0},
        {"2", 0.10, 25.0, 200.0, -30.0},
        {"9", 0.15, 10.0, 45.0, 170.0},
    };
    std::uint64_t seed = 1;
    for (const SphereView& v : views) {
        const auto [onGlobe, alone] = globe.view(v, seed++);
        EXPECT_TRUE(onGlobe.found) << "target " << v.target << " tilt " << v.tilt;
        // The flat pose of a curved picture misses its corners by several pixels; the printed
        // globe must not add to that.
        ASSERT_TRUE(alone.found);
        if (onGlobe.found) {
            EXPECT_LT(onGlobe.cornerError, alone.cornerError + 4.0)
                << "target " << v.target << " tilt " << v.tilt;
        }
    }
}

// The figure behind the check above, over many more views (slow; run by name with
// --gtest_also_run_disabled_tests).
TEST(GlobePrintTest, DISABLED_AssembledGlobeSurvey) {
    AssembledGlobe globe(240.0, 2);
    int views = 0, found = 0, aloneFound = 0, worse = 0;
    std::vector<double> errors, aloneErrors;
    std::uint64_t seed = 1;
    for (int number = 1; number <= 28; ++number) {
        for (double coverage : {0.05, 0.10, 0.20}) {
            for (double tilt : {0.0, 25.0, 45.0}) {
                const SphereView v{std::to_string(number), coverage, tilt,
                                   static_cast<double>((number * 67 + seed * 41) % 360),
                                   static_cast<double>((number * 29 + seed * 53) % 360) - 180.0};
                const auto [r, alone] = globe.view(v, seed++);
                ++views;
                aloneFound += alone.found ? 1 : 0;
                if (alone.found) {
                    aloneErrors.push_back(alone.cornerError);
                }
                if (r.found) {
                    ++found;
                    errors.push_back(r.cornerError);
                    worse += alone.found && r.cornerError > alone.cornerError + 4.0 ? 1 : 0;
                } else {
                    std::printf("missed: target %d, coverage %.2f, tilt %.0f (alone: %s)\n", number,
                                coverage, tilt, alone.found ? "found" : "missed");
                }
            }
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::printf(
        "assembled globe: %d views, found %d (%.1f%%), corner error median %.1f px; "
        "sticker alone: found %d, median %.1f px; %d views more than 4 px worse\n",
        views, found, 100.0 * found / views, median(errors), aloneFound, median(aloneErrors),
        worse);
}

}  // namespace
