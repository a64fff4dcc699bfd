#include "DatasetTool.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>

#include "CalibrateVerb.h"
#include "GlobePrint.h"
#include "PrintSheet.h"
#include "ToolArgs.h"
#include "TrackVerb.h"
#include "tracker/Dataset.h"
#include "tracker/DatasetBuilder.h"
#include "tracker/ImageIo.h"
#include "tracker/Log.h"
#include "tracker/TrackabilityRating.h"

namespace tracker {
namespace {

namespace fs = std::filesystem;

const char* const kUsage =
    "usage: globelens-dataset <command> [options]\n"
    "\n"
    "  build --output DIR/NAME.xml [--width METRES] [--views N] [--features N] TARGET...\n"
    "      Makes NAME.xml and NAME.dat from target pictures (PNG or JPEG).\n"
    "      TARGET is PICTURE, NAME=PICTURE or NAME=PICTURE@WIDTH; the name defaults to the\n"
    "      file name without extension, the width (metres) to --width.\n"
    "  rate DATASET.xml | rate [--width METRES] TARGET...\n"
    "      Scores each target's trackability (features, spread, 0-5 stars) and warns about\n"
    "      weak ones. --min-stars N makes weak targets an error (exit 1).\n"
    "  sheet DATASET.xml --pictures DIR --output FILE.pdf|FILE.png [--dpi N] [--paper a4|letter]\n"
    "      Writes a printable sheet with the targets at their physical size; pictures are\n"
    "      looked up in DIR as NAME.png, NAME.jpg or NAME.jpeg.\n"
    "  calibrate --board COLSxROWS --square METRES --output FILE.json PICTURE...\n"
    "      Calibrates a camera from pictures of a chessboard (COLSxROWS inner corners,\n"
    "      squares METRES wide); writes its intrinsics and prints the reprojection error.\n"
    "  calibrate --print-board FILE.pdf [--board COLSxROWS] [--square METRES] [--paper a4|letter]\n"
    "      Writes a chessboard to print (9x6, 0.025 by default).\n"
    "  track DATASET.xml [--intrinsics FILE.json | --fov DEGREES] [--repeat N] SOURCE...\n"
    "      Runs the tracker over videos, folders of pictures or pictures (each picture shown\n"
    "      N frames, 3 by default); prints a JSON line a frame and a summary line.\n"
    "  globe LAYOUT.globe.json --output FILE.pdf [--diameter CM] [--paper a4|letter]\n"
    "        [--variant N] [--map PICTURE] [--pictures DIR] [--gores N] [--dpi N]\n"
    "      Writes printable gores of the globe with its targets, and how to build it. The\n"
    "      map defaults to Art/Globe/Earth.jpg and the pictures to Targets/ beside LAYOUT.\n";

using Options = ToolArgs;

// Reads the whole-number option `name` into `value` when it is given; false (after a message)
// when it is not a number from `low` to `high`.
bool intOption(const Options& o, const std::string& name, int low, int high, int& value,
               std::ostream& err) {
    const auto it = o.values.find(name);
    if (it == o.values.end())
        return true;
    const auto v = parseWholeNumber(it->second);
    if (!v || *v < low || *v > high) {
        err << "globelens-dataset: " << name << " must be " << low << " to " << high << "\n";
        return false;
    }
    value = *v;
    return true;
}

// A positive width from an option, or `fallback` when the option is absent.
bool widthOption(const Options& o, double& width, std::ostream& err) {
    const auto it = o.values.find("--width");
    if (it == o.values.end()) {
        return true;
    }
    const auto v = parseNumber(it->second);
    if (!v || *v <= 0.0 || *v > 10.0) {
        err << "globelens-dataset: --width must be a width in metres (0 < width <= 10), not '"
            << it->second << "'\n";
        return false;
    }
    width = *v;
    return true;
}

struct TargetSpec {
    std::string name;
    fs::path picture;
    double width;
};

std::optional<TargetSpec> parseTarget(const std::string& text, double defaultWidth,
                                      std::ostream& err) {
    TargetSpec entry;
    std::string rest = text;
    const auto eq = rest.find('=');
    if (eq != std::string::npos) {
        entry.name = rest.substr(0, eq);
        rest = rest.substr(eq + 1);
        if (entry.name.empty()) {
            err << "globelens-dataset: empty target name in '" << text << "'\n";
            return std::nullopt;
        }
    }
    entry.width = defaultWidth;
    const auto at = rest.rfind('@');
    if (at != std::string::npos) {
        const auto w = parseNumber(rest.substr(at + 1));
        if (!w || *w <= 0.0 || *w > 10.0) {
            err << "globelens-dataset: bad width in '" << text << "' (metres expected)\n";
            return std::nullopt;
        }
        entry.width = *w;
        rest = rest.substr(0, at);
    }
    entry.picture = rest;
    if (entry.name.empty()) {
        entry.name = entry.picture.stem().string();
    }
    if (!(entry.width > 0.0)) {
        err << "globelens-dataset: target '" << entry.name
            << "' has no width; give --width or NAME=PICTURE@WIDTH\n";
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_regular_file(entry.picture, ec)) {
        err << "globelens-dataset: picture " << entry.picture.string() << " does not exist\n";
        return std::nullopt;
    }
    return entry;
}

std::optional<std::vector<TargetPicture>> loadTargets(const Options& o, double width,
                                                      std::ostream& err) {
    if (o.positional.empty()) {
        err << "globelens-dataset: no target pictures given\n";
        return std::nullopt;
    }
    std::vector<TargetPicture> pictures;
    for (const std::string& text : o.positional) {
        const auto entry = parseTarget(text, width, err);
        if (!entry) {
            return std::nullopt;
        }
        std::optional<Image> picture = loadImage(entry->picture);
        if (!picture) {
            err << "globelens-dataset: cannot read picture " << entry->picture.string() << "\n";
            return std::nullopt;
        }
        pictures.push_back({entry->name, std::move(*picture), entry->width});
    }
    return pictures;
}

BuildOptions buildOptions(const Options& o, std::ostream& err, bool& ok) {
    BuildOptions b;
    ok = true;
    int views = b.trainingViews;
    int features = b.keptFeatures;
    if (intOption(o, "--views", 4, 1000, views, err))
        b.trainingViews = views;
    else
        ok = false;
    if (intOption(o, "--features", 20, 20000, features, err))
        b.keptFeatures = features;
    else
        ok = false;
    return b;
}

std::optional<Dataset> buildWithProgress(const std::string& name,
                                         const std::vector<TargetPicture>& pictures,
                                         const BuildOptions& options, std::ostream& err) {
    err << "building " << pictures.size() << " target" << (pictures.size() == 1 ? "" : "s") << "\n";
    return buildDataset(name, pictures, options, [&](std::size_t done, std::size_t total) {
        constexpr int kBar = 30;
        const int filled = static_cast<int>(kBar * done / total);
        err << "[" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(kBar - filled), '.') << "] " << done << "/"
            << total << "  " << pictures[done - 1].name << "\n";
        err.flush();
    });
}

std::string stars(int n) {
    return std::string(static_cast<std::size_t>(n), '*') +
           std::string(static_cast<std::size_t>(5 - n), '-');
}

int rateTargets(const std::vector<TargetData>& targets, int minStars, std::ostream& out,
                std::ostream& err) {
    out << std::left << std::setw(12) << "target" << std::right << std::setw(10) << "features"
        << std::setw(9) << "spread" << std::setw(9) << "unique"
        << "  rating\n";
    int weak = 0;
    for (const TargetData& t : targets) {
        const TrackabilityRating r = rateTarget(t);
        out << std::left << std::setw(12) << t.name << std::right << std::setw(10) << r.featureCount
            << std::setw(8) << static_cast<int>(std::lround(100 * r.spread)) << "%" << std::setw(8)
            << static_cast<int>(std::lround(100 * r.uniqueness)) << "%  " << stars(r.stars) << " ("
            << r.stars << "/5)\n";
        if (r.stars < 3 || r.stars < minStars) {
            ++weak;
            err << "warning: target '" << t.name << "' is weak (" << r.stars << " stars)";
            for (const std::string& w : r.warnings) {
                err << "; " << w;
            }
            err << "\n";
        }
    }
    return minStars > 0 && weak > 0 ? kFailure : 0;
}

// The width and build options, the target pictures and the dataset built from them; on
// failure the exit code, with `dataset` left empty.
int buildFromOptions(const Options& o, double width, const std::string& name, std::ostream& err,
                     std::optional<Dataset>& dataset) {
    bool ok = widthOption(o, width, err);
    const BuildOptions options = buildOptions(o, err, ok);
    if (!ok) {
        return kUsageError;
    }
    const auto pictures = loadTargets(o, width, err);
    if (!pictures) {
        return kUsageError;
    }
    dataset = buildWithProgress(name, *pictures, options, err);
    return dataset ? 0 : kFailure;
}

int build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto o = parseToolArgs(args, 1, {"--output", "--width", "--views", "--features"}, err);
    if (!o) {
        return kUsageError;
    }
    const auto output = o->values.find("--output");
    if (output == o->values.end()) {
        err << "globelens-dataset: build needs --output DIR/NAME.xml\n";
        return kUsageError;
    }
    const fs::path xml = output->second;
    if (xml.extension() != ".xml" || xml.stem().empty()) {
        err << "globelens-dataset: --output must name an .xml file, not '" << xml.string() << "'\n";
        return kUsageError;
    }
    std::optional<Dataset> dataset;
    if (const int failed = buildFromOptions(*o, 0.0, xml.stem().string(), err, dataset)) {
        return failed;
    }
    std::error_code ec;
    if (!xml.parent_path().empty()) {
        fs::create_directories(xml.parent_path(), ec);
    }
    if (!dataset->save(xml)) {
        err << "globelens-dataset: cannot write " << xml.string() << "\n";
        return kFailure;
    }
    fs::path dat = xml;
    dat.replace_extension(".dat");
    out << "wrote " << xml.string() << " and " << dat.string() << " (" << dataset->targets().size()
        << " targets)\n";
    rateTargets(dataset->targets(), 0, out, err);
    return 0;
}

int rate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto o = parseToolArgs(args, 1, {"--width", "--min-stars", "--views", "--features"}, err);
    if (!o) {
        return kUsageError;
    }
    int minStars = 0;
    if (!intOption(*o, "--min-stars", 0, 5, minStars, err)) {
        return kUsageError;
    }
    if (o->positional.size() == 1 && fs::path(o->positional[0]).extension() == ".xml") {
        const auto dataset = Dataset::load(o->positional[0]);
        if (!dataset) {
            err << "globelens-dataset: cannot load " << o->positional[0] << "\n";
            return kFailure;
        }
        return rateTargets(dataset->targets(), minStars, out, err);
    }
    std::optional<Dataset> dataset;
    // Rating does not depend on the physical size.
    if (const int failed = buildFromOptions(*o, 0.1, "rating", err, dataset)) {
        return failed;
    }
    return rateTargets(dataset->targets(), minStars, out, err);
}

int sheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto o =
        parseToolArgs(args, 1, {"--pictures", "--output", "--dpi", "--paper", "--title"}, err);
    if (!o) {
        return kUsageError;
    }
    if (o->positional.size() != 1 || fs::path(o->positional[0]).extension() != ".xml") {
        err << "globelens-dataset: sheet needs exactly one DATASET.xml\n";
        return kUsageError;
    }
    const auto pictures = o->values.find("--pictures");
    const auto output = o->values.find("--output");
    if (pictures == o->values.end() || output == o->values.end()) {
        err << "globelens-dataset: sheet needs --pictures DIR and --output FILE.pdf|FILE.png\n";
        return kUsageError;
    }
    const fs::path file = output->second;
    const bool pdf = file.extension() == ".pdf";
    if (!pdf && file.extension() != ".png") {
        err << "globelens-dataset: --output must end in .pdf or .png\n";
        return kUsageError;
    }
    int dpi = 300;
    if (!intOption(*o, "--dpi", 36, 1200, dpi, err)) {
        return kUsageError;
    }
    SheetLayout layout;
    if (const auto it = o->values.find("--paper"); it != o->values.end()) {
        if (it->second == "letter") {
            layout.pageWidthMm = 215.9;
            layout.pageHeightMm = 279.4;
        } else if (it->second != "a4") {
            err << "globelens-dataset: --paper must be a4 or letter\n";
            return kUsageError;
        }
    }
    const auto dataset = Dataset::load(o->positional[0]);
    if (!dataset) {
        err << "globelens-dataset: cannot load " << o->positional[0] << "\n";
        return kFailure;
    }
    const auto title = o->values.find("--title");
    layout.title = title != o->values.end()
                       ? title->second
                       : dataset->name() + " image targets - print at 100% scale (no fitting)";
    std::vector<SheetItem> items;
    for (const TargetData& t : dataset->targets()) {
        SheetItem item{t.name, t.widthMetres, Image(), {}};
        for (const char* ext : {".png", ".jpg", ".jpeg"}) {
            const fs::path candidate = fs::path(pictures->second) / (t.name + ext);
            std::error_code ec;
            if (!fs::is_regular_file(candidate, ec)) {
                continue;
            }
            std::optional<Image> picture = loadImage(candidate);
            if (picture) {
                item.picture = std::move(*picture);
                if (std::string(ext) != ".png") {
                    std::ifstream in(candidate, std::ios::binary);
                    item.jpeg.assign(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
                }
            }
            break;
        }
        if (item.picture.empty()) {
            err << "globelens-dataset: no picture for target '" << t.name << "' in "
                << pictures->second << "\n";
            return kFailure;
        }
        if (item.picture.width() != t.pictureWidth || item.picture.height() != t.pictureHeight) {
            err << "warning: picture of '" << t.name
                << "' is not the size the dataset was built from\n";
        }
        items.push_back(std::move(item));
    }
    std::string error;
    if (pdf) {
        if (!writePdfSheet(file, items, layout, error)) {
            err << "globelens-dataset: " << error << "\n";
            return kFailure;
        }
        out << "wrote " << file.string() << "\n";
        return 0;
    }
    const auto files = writePngSheet(file, items, layout, dpi, error);
    if (files.empty()) {
        err << "globelens-dataset: " << error << "\n";
        return kFailure;
    }
    for (const auto& f : files) {
        out << "wrote " << f.string() << " (" << dpi << " dpi)\n";
    }
    return 0;
}

}  // namespace

int runDatasetTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? kUsageError : 0;
    }
    // Library log lines (why a file failed to load, for example) go with the tool's errors.
    setLogCallback([&err](LogLevel level, std::string_view text) {
        err << toString(level) << ": " << text << "\n";
    });
    int code = kUsageError;
    if (args[0] == "build") {
        code = build(args, out, err);
    } else if (args[0] == "rate") {
        code = rate(args, out, err);
    } else if (args[0] == "sheet") {
        code = sheet(args, out, err);
    } else if (args[0] == "calibrate") {
        code = calibrateVerb(args, out, err);
    } else if (args[0] == "track") {
        code = trackVerb(args, out, err);
    } else if (args[0] == "globe") {
        code = globeCommand(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    } else {
        err << "globelens-dataset: unknown command '" << args[0] << "'\n" << kUsage;
    }
    setLogCallback({});
    return code;
}

}  // namespace tracker
