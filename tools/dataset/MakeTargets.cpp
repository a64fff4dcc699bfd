// globelens-targets: draws numbered globe-map pictures to use as image targets.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "TargetArt.h"
#include "tracker/ImageIo.h"

namespace {

int usage(std::ostream& out, int code) {
    out << "usage: globelens-targets --out DIR --first N --count N [options]\n"
           "  --style physical|political   map style (default physical)\n"
           "  --seed N                     varies the drawings (default 1)\n"
           "  --size WxH                   picture size in pixels (default 480x360)\n"
           "  --format jpg|png             file type (default jpg)\n"
           "  --quality N                  JPEG quality 1-100 (default 90)\n"
           "Writes DIR/<number>.<format> for numbers first .. first+count-1.\n";
    return code;
}

bool parseInt(const std::string& text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path out;
    long long first = 1, count = 0, seed = 1, quality = 90;
    int width = 480, height = 360;
    std::string format = "jpg";
    tracker::GlobeArtOptions::Style style = tracker::GlobeArtOptions::Style::Physical;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            return usage(std::cout, 0);
        }
        if (i + 1 >= args.size()) {
            std::cerr << "globelens-targets: " << a << " needs a value\n";
            return usage(std::cerr, 2);
        }
        const std::string& v = args[++i];
        bool good = true;
        if (a == "--out") {
            out = v;
        } else if (a == "--first") {
            good = parseInt(v, first) && first >= 0;
        } else if (a == "--count") {
            good = parseInt(v, count) && count > 0 && count <= 1000;
        } else if (a == "--seed") {
            good = parseInt(v, seed);
        } else if (a == "--quality") {
            good = parseInt(v, quality) && quality >= 1 && quality <= 100;
        } else if (a == "--style") {
            good = v == "physical" || v == "political";
            style = v == "political" ? tracker::GlobeArtOptions::Style::Political
                                     : tracker::GlobeArtOptions::Style::Physical;
        } else if (a == "--format") {
            good = v == "jpg" || v == "png";
            format = v;
        } else if (a == "--size") {
            const auto x = v.find('x');
            long long w = 0, h = 0;
            good = x != std::string::npos && parseInt(v.substr(0, x), w) &&
                   parseInt(v.substr(x + 1), h) && w >= 64 && h >= 64 && w <= 4096 && h <= 4096;
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else {
            std::cerr << "globelens-targets: unknown option " << a << "\n";
            return usage(std::cerr, 2);
        }
        if (!good) {
            std::cerr << "globelens-targets: bad value '" << v << "' for " << a << "\n";
            return 2;
        }
    }
    if (out.empty() || count == 0) {
        std::cerr << "globelens-targets: --out and --count are required\n";
        return usage(std::cerr, 2);
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    for (long long n = first; n < first + count; ++n) {
        tracker::GlobeArtOptions options;
        options.number = static_cast<int>(n);
        options.seed = static_cast<std::uint64_t>(seed);
        options.style = style;
        options.width = width;
        options.height = height;
        const std::filesystem::path file = out / (std::to_string(n) + "." + format);
        if (!tracker::saveImage(file, tracker::drawGlobeRegion(options),
                                static_cast<int>(quality))) {
            return 1;
        }
        std::cout << file.string() << "\n";
    }
    return 0;
}
