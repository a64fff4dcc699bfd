#include "TargetArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

namespace tracker {
namespace {

using Random = std::mt19937_64;

double uniform(Random& r, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(r);
}
int integer(Random& r, int a, int b) {
    return std::uniform_int_distribution<int>(a, b)(r);
}

// Smooth random field in [0, 1]: octaves of bicubically enlarged random grids.
cv::Mat valueNoise(Random& r, cv::Size size, int firstCells, int octaves) {
    cv::Mat sum(size, CV_32F, cv::Scalar(0));
    double amplitude = 1.0, total = 0.0;
    int cells = firstCells;
    for (int o = 0; o < octaves; ++o) {
        cv::Mat grid(cells + 3, cells * size.width / size.height + 3, CV_32F);
        for (int y = 0; y < grid.rows; ++y) {
            for (int x = 0; x < grid.cols; ++x) {
                grid.at<float>(y, x) = static_cast<float>(uniform(r, 0.0, 1.0));
            }
        }
        cv::Mat big;
        cv::resize(
            grid, big,
            cv::Size(size.width + 2 * size.width / cells, size.height + 2 * size.height / cells), 0,
            0, cv::INTER_CUBIC);
        const cv::Rect crop(size.width / cells, size.height / cells, size.width, size.height);
        sum += big(crop) * amplitude;
        total += amplitude;
        amplitude *= 0.5;
        cells *= 2;
    }
    sum /= total;
    cv::normalize(sum, sum, 0.0, 1.0, cv::NORM_MINMAX);
    return sum;
}

cv::Scalar rgb(int r, int g, int b) {
    return cv::Scalar(r, g, b);
}

std::string placeName(Random& r) {
    static const char* kSyllables[] = {"ka", "ro",  "va", "mi", "len", "tor", "su", "bel", "qua",
                                       "ne", "dor", "is", "ha", "vik", "pe",  "lu", "zan", "or"};
    std::string name;
    const int n = integer(r, 2, 3);
    for (int i = 0; i < n; ++i) {
        name += kSyllables[integer(r, 0, static_cast<int>(std::size(kSyllables)) - 1)];
    }
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void drawText(cv::Mat& img, const std::string& text, cv::Point at, double scale, cv::Scalar colour,
              int thickness, int font = cv::FONT_HERSHEY_SIMPLEX) {
    cv::putText(img, text, at, font, scale, cv::Scalar(255, 255, 255), thickness + 2, cv::LINE_AA);
    cv::putText(img, text, at, font, scale, colour, thickness, cv::LINE_AA);
}

void drawMarker(cv::Mat& img, Random& r, cv::Point at) {
    const int kind = integer(r, 0, 4);
    const int s = integer(r, 4, 7);
    const cv::Scalar dark = rgb(30, 20, 20);
    switch (kind) {
        case 0:
            cv::circle(img, at, s, dark, 2, cv::LINE_AA);
            cv::circle(img, at, 2, dark, -1, cv::LINE_AA);
            break;
        case 1: {
            const std::vector<cv::Point> tri{at + cv::Point(0, -s), at + cv::Point(s, s),
                                             at + cv::Point(-s, s)};
            cv::fillConvexPoly(img, tri, rgb(180, 40, 30), cv::LINE_AA);
            cv::polylines(img, tri, true, dark, 1, cv::LINE_AA);
            break;
        }
        case 2:
            cv::rectangle(img, at - cv::Point(s, s), at + cv::Point(s, s), dark, -1);
            cv::rectangle(img, at - cv::Point(s - 2, s - 2), at + cv::Point(s - 2, s - 2),
                          rgb(250, 220, 60), -1);
            break;
        case 3: {
            std::vector<cv::Point> star;
            for (int i = 0; i < 10; ++i) {
                const double a = i * std::numbers::pi / 5 - std::numbers::pi / 2;
                const double rad = i % 2 == 0 ? s * 1.4 : s * 0.6;
                star.emplace_back(at.x + static_cast<int>(rad * std::cos(a)),
                                  at.y + static_cast<int>(rad * std::sin(a)));
            }
            cv::fillPoly(img, std::vector<std::vector<cv::Point>>{star}, rgb(200, 30, 60),
                         cv::LINE_AA);
            break;
        }
        default:
            cv::line(img, at - cv::Point(s, 0), at + cv::Point(s, 0), dark, 2, cv::LINE_AA);
            cv::line(img, at - cv::Point(0, s), at + cv::Point(0, s), dark, 2, cv::LINE_AA);
            break;
    }
}

void drawCompass(cv::Mat& img, Random& r, cv::Point centre, int radius) {
    const double turn = uniform(r, 0.0, 2.0 * std::numbers::pi);
    cv::circle(img, centre, radius, rgb(40, 40, 60), 1, cv::LINE_AA);
    cv::circle(img, centre, radius * 3 / 4, rgb(40, 40, 60), 1, cv::LINE_AA);
    for (int i = 0; i < 8; ++i) {
        const double a = turn + i * std::numbers::pi / 4;
        const double len = i % 2 == 0 ? radius : radius * 0.55;
        const cv::Point tip(centre.x + static_cast<int>(len * std::cos(a)),
                            centre.y + static_cast<int>(len * std::sin(a)));
        const cv::Point side(
            centre.x + static_cast<int>(radius * 0.18 * std::cos(a + std::numbers::pi / 2)),
            centre.y + static_cast<int>(radius * 0.18 * std::sin(a + std::numbers::pi / 2)));
        const std::vector<cv::Point> blade{centre, side, tip};
        cv::fillConvexPoly(img, blade, i % 2 == 0 ? rgb(30, 30, 50) : rgb(200, 60, 40),
                           cv::LINE_AA);
    }
    drawText(img, "N",
             cv::Point(centre.x + static_cast<int>(radius * 1.15 * std::cos(turn)) - 5,
                       centre.y + static_cast<int>(radius * 1.15 * std::sin(turn)) + 5),
             0.45, rgb(20, 20, 20), 1);
}

// Coloured segments of irregular length around the edge, different for every seed.
void drawBorder(cv::Mat& img, Random& r) {
    const int t = 7;
    cv::rectangle(img, cv::Rect(0, 0, img.cols, img.rows), rgb(20, 20, 28), t * 2);
    const cv::Scalar colours[] = {rgb(240, 240, 235), rgb(210, 60, 40), rgb(40, 110, 200),
                                  rgb(250, 200, 50)};
    auto run = [&](cv::Point from, cv::Point step, int length) {
        int pos = integer(r, 0, 12);
        while (pos < length) {
            const int seg = integer(r, 6, 26);
            const int end = std::min(length, pos + seg);
            const cv::Scalar c = colours[integer(r, 0, 3)];
            cv::line(img, from + step * pos, from + step * end, c, t - 3, cv::LINE_8);
            pos = end + integer(r, 5, 20);
        }
    };
    run(cv::Point(0, t / 2), cv::Point(1, 0), img.cols);
    run(cv::Point(0, img.rows - 1 - t / 2), cv::Point(1, 0), img.cols);
    run(cv::Point(t / 2, 0), cv::Point(0, 1), img.rows);
    run(cv::Point(img.cols - 1 - t / 2, 0), cv::Point(0, 1), img.rows);
}

}  // namespace

Image drawGlobeRegion(const GlobeArtOptions& options) {
    Random r(options.seed * 0x9E3779B97F4A7C15ull +
             static_cast<std::uint64_t>(options.number) * 7919u +
             (options.style == GlobeArtOptions::Style::Political ? 0x5bd1e995u : 0u));
    const cv::Size size(options.width, options.height);
    const double unit = options.width / 480.0;
    cv::Mat img(size, CV_8UC3);
    const bool political = options.style == GlobeArtOptions::Style::Political;

    // Ocean with depth shading and a fine wave texture.
    const cv::Mat depth = valueNoise(r, size, 3, 4);
    const cv::Mat waves = valueNoise(r, size, 24, 2);
    const double hueShift = uniform(r, -20, 20);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const double d = depth.at<float>(y, x), w = waves.at<float>(y, x);
            img.at<cv::Vec3b>(y, x) =
                cv::Vec3b(cv::saturate_cast<uchar>(40 + 60 * d + 30 * w + hueShift),
                          cv::saturate_cast<uchar>(90 + 70 * d + 30 * w),
                          cv::saturate_cast<uchar>(150 + 70 * d + 30 * w - hueShift));
        }
    }

    // Land where the relief field is high; the threshold keeps 35-55% land.
    const cv::Mat relief = valueNoise(r, size, integer(r, 2, 3), 5);
    std::vector<float> values(relief.begin<float>(), relief.end<float>());
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() * 0.55),
                     values.end());
    const float sea = values[static_cast<std::size_t>(values.size() * uniform(r, 0.45, 0.65))];
    cv::Mat land = relief > sea;

    if (!political) {
        const cv::Mat grain = valueNoise(r, size, 40, 2);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                if (!land.at<uchar>(y, x)) {
                    continue;
                }
                const double h = (relief.at<float>(y, x) - sea) / (1.0 - sea);
                const double g = grain.at<float>(y, x);
                cv::Vec3d c;
                if (h < 0.25) {
                    c = cv::Vec3d(70, 150, 60);
                } else if (h < 0.5) {
                    c = cv::Vec3d(150, 170, 80);
                } else if (h < 0.75) {
                    c = cv::Vec3d(160, 110, 60);
                } else {
                    c = cv::Vec3d(235, 235, 240);
                }
                c *= 0.8 + 0.4 * g;
                img.at<cv::Vec3b>(y, x) =
                    cv::Vec3b(cv::saturate_cast<uchar>(c[0]), cv::saturate_cast<uchar>(c[1]),
                              cv::saturate_cast<uchar>(c[2]));
            }
        }
        // Relief contour lines.
        for (double level : {0.3, 0.55, 0.8}) {
            cv::Mat band = relief > (sea + level * (1.0 - sea));
            std::vector<std::vector<cv::Point>> contours;
            cv::findContours(band, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
            cv::drawContours(img, contours, -1, rgb(90, 60, 30), 1, cv::LINE_AA);
        }
    } else {
        // Countries: nearest of a few random capitals, in flat pastel colours.
        const int count = integer(r, 6, 10);
        std::vector<cv::Point2d> capitals;
        std::vector<cv::Vec3b> colours;
        for (int i = 0; i < count; ++i) {
            capitals.emplace_back(uniform(r, 0, size.width), uniform(r, 0, size.height));
            colours.emplace_back(static_cast<uchar>(integer(r, 150, 250)),
                                 static_cast<uchar>(integer(r, 140, 240)),
                                 static_cast<uchar>(integer(r, 110, 220)));
        }
        std::vector<int> patterns, periods;
        for (int i = 0; i < count; ++i) {
            patterns.push_back(integer(r, 0, 4));
            periods.push_back(integer(r, 5, 9));
        }
        const cv::Mat wobble = valueNoise(r, size, 8, 3);
        cv::Mat owner(size, CV_8U);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                int best = 0;
                double bestD = 1e18;
                const double jitter = 40.0 * unit * wobble.at<float>(y, x);
                for (int i = 0; i < count; ++i) {
                    const double d =
                        std::hypot(x - capitals[i].x + jitter, y - capitals[i].y - jitter);
                    if (d < bestD) {
                        bestD = d;
                        best = i;
                    }
                }
                owner.at<uchar>(y, x) = static_cast<uchar>(best);
                if (land.at<uchar>(y, x)) {
                    double shade = 0.9 + 0.1 * wobble.at<float>(y, x);
                    // Each country has its own fill pattern, which gives flat areas detail.
                    const int pattern = patterns[static_cast<std::size_t>(best)];
                    const int period = periods[static_cast<std::size_t>(best)];
                    const bool ink =
                        (pattern == 1 && (x + y) % period < 2) ||
                        (pattern == 2 && x % period < 2 && y % period < 2) ||
                        (pattern == 3 && ((x + y) % period < 1 || (x - y + 4096) % period < 1)) ||
                        (pattern == 4 && (x - y + 4096) % period < 2);
                    if (ink) {
                        shade *= 0.72;
                    }
                    img.at<cv::Vec3b>(y, x) = colours[static_cast<std::size_t>(best)] * shade;
                }
            }
        }
        // Dashed borders between countries on land.
        for (int y = 1; y < size.height; ++y) {
            for (int x = 1; x < size.width; ++x) {
                const bool edge = owner.at<uchar>(y, x) != owner.at<uchar>(y, x - 1) ||
                                  owner.at<uchar>(y, x) != owner.at<uchar>(y - 1, x);
                if (edge && land.at<uchar>(y, x) && ((x + y) / 5) % 2 == 0) {
                    cv::circle(img, cv::Point(x, y), 1, rgb(110, 30, 90), -1);
                }
            }
        }
    }

    // Coastline with a shallow-water halo.
    std::vector<std::vector<cv::Point>> coasts;
    cv::findContours(land.clone(), coasts, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    cv::drawContours(img, coasts, -1, rgb(170, 210, 235), static_cast<int>(5 * unit), cv::LINE_AA);
    cv::drawContours(img, coasts, -1, rgb(25, 35, 50), std::max(1, static_cast<int>(1.6 * unit)),
                     cv::LINE_AA);

    // Rivers: random walks downhill-ish on land.
    const int rivers = integer(r, 3, 6);
    for (int i = 0; i < rivers; ++i) {
        cv::Point2d p(uniform(r, 0, size.width), uniform(r, 0, size.height));
        if (!land.at<uchar>(cv::Point(p))) {
            continue;
        }
        double heading = uniform(r, 0, 2 * std::numbers::pi);
        std::vector<cv::Point> path;
        for (int s = 0; s < 60 && land.at<uchar>(cv::Point(p)); ++s) {
            path.emplace_back(p);
            heading += uniform(r, -0.5, 0.5);
            p += cv::Point2d(std::cos(heading), std::sin(heading)) * (4.0 * unit);
            p.x = std::clamp(p.x, 0.0, size.width - 1.0);
            p.y = std::clamp(p.y, 0.0, size.height - 1.0);
        }
        if (path.size() > 3) {
            cv::polylines(img, path, false, rgb(40, 90, 200),
                          std::max(1, static_cast<int>(1.5 * unit)), cv::LINE_AA);
        }
    }

    // Graticule: gently curved meridians and parallels, with degree labels.
    const double lat0 = integer(r, -6, 6) * 10.0;
    const double lon0 = integer(r, 0, 35) * 10.0;
    const double spacing = uniform(r, 70, 95) * unit;
    const double bend = uniform(r, -0.12, 0.12);
    const cv::Scalar grid = rgb(250, 250, 250);
    for (int k = -1; k * spacing < size.width + spacing; ++k) {
        std::vector<cv::Point> line;
        const double x0 = k * spacing + std::fmod(lon0, spacing);
        for (int y = 0; y <= size.height; y += 8) {
            const double dy = (y - size.height / 2.0) / (size.height / 2.0);
            line.emplace_back(static_cast<int>(x0 + (x0 - size.width / 2.0) * bend * dy * dy), y);
        }
        cv::polylines(img, line, false, grid, 1, cv::LINE_AA);
        const int label = ((static_cast<int>(lon0) + 10 * k) % 360 + 540) % 360 - 180;
        drawText(img, std::to_string(std::abs(label)) + (label >= 0 ? "E" : "W"),
                 cv::Point(static_cast<int>(x0) + 3, size.height - 14), 0.38 * unit,
                 rgb(30, 30, 30), 1);
    }
    for (int k = -1; k * spacing < size.height + spacing; ++k) {
        std::vector<cv::Point> line;
        const double y0 = k * spacing + spacing * 0.37;
        for (int x = 0; x <= size.width; x += 8) {
            const double dx = (x - size.width / 2.0) / (size.width / 2.0);
            line.emplace_back(x, static_cast<int>(y0 + bend * 100.0 * unit * dx * dx));
        }
        cv::polylines(img, line, false, grid, 1, cv::LINE_AA);
        const int lat = static_cast<int>(lat0) - 10 * k;
        drawText(img, std::to_string(std::abs(lat)) + (lat >= 0 ? "N" : "S"),
                 cv::Point(12, static_cast<int>(y0) - 3), 0.38 * unit, rgb(30, 30, 30), 1);
    }

    // Places with names.
    const int places = integer(r, political ? 10 : 7, political ? 14 : 11);
    for (int i = 0; i < places; ++i) {
        const cv::Point at(integer(r, 30, size.width - 80), integer(r, 30, size.height - 30));
        drawMarker(img, r, at);
        drawText(img, placeName(r), at + cv::Point(9, 4), uniform(r, 0.38, 0.5) * unit,
                 rgb(20, 20, 30), 1,
                 integer(r, 0, 1) ? cv::FONT_HERSHEY_SIMPLEX : cv::FONT_HERSHEY_COMPLEX_SMALL);
    }
    // A sea name in spaced italics.
    {
        std::string sea = placeName(r) + " SEA";
        std::transform(sea.begin(), sea.end(), sea.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        drawText(img, sea,
                 cv::Point(integer(r, 20, size.width / 2), integer(r, 40, size.height - 40)),
                 0.55 * unit, rgb(20, 40, 110), 1, cv::FONT_HERSHEY_SCRIPT_SIMPLEX);
    }
    drawCompass(img, r,
                cv::Point(integer(r, 50, size.width - 50), integer(r, 50, size.height - 50)),
                static_cast<int>(uniform(r, 20, 30) * unit));

    // The target's number in a badge, in a corner that changes with the seed.
    {
        const std::string text = std::to_string(options.number);
        const int corner = integer(r, 0, 3);
        const int radius = static_cast<int>(34 * unit);
        const cv::Point c(corner % 2 == 0 ? radius + 16 : size.width - radius - 16,
                          corner < 2 ? radius + 16 : size.height - radius - 16);
        cv::circle(img, c, radius, rgb(255, 255, 255), -1, cv::LINE_AA);
        cv::circle(img, c, radius, political ? rgb(120, 20, 90) : rgb(20, 60, 120),
                   static_cast<int>(4 * unit), cv::LINE_AA);
        int base = 0;
        const double scale = (text.size() > 1 ? 1.1 : 1.4) * unit;
        const cv::Size ts = cv::getTextSize(text, cv::FONT_HERSHEY_DUPLEX, scale, 2, &base);
        cv::putText(img, text, c + cv::Point(-ts.width / 2, ts.height / 2), cv::FONT_HERSHEY_DUPLEX,
                    scale, rgb(20, 20, 20), 2, cv::LINE_AA);
    }
    drawBorder(img, r);
    Image out(size.width, size.height, PixelFormat::Rgb8);
    cv::Mat(size, CV_8UC3, out.data()).setTo(0);
    img.copyTo(cv::Mat(size, CV_8UC3, out.data()));
    return out;
}

Image drawClutter(ClutterKind kind, std::uint64_t seed, int width, int height) {
    Random r(seed * 0x2545F4914F6CDD1Dull + 17);
    // The grain too comes from the seed, not from OpenCV's shared generator, so that the same
    // seed draws the same picture whatever the process drew before.
    cv::RNG grainRandom(seed * 0x9E3779B97F4A7C15ull + 29);
    const cv::Size size(width, height);
    cv::Mat img(size, CV_8UC3);
    switch (kind) {
        case ClutterKind::Noise: {
            // Blobs of coloured noise at several scales, like an out-of-focus room.
            const cv::Mat a = valueNoise(r, size, integer(r, 4, 40), 3);
            const cv::Mat b = valueNoise(r, size, integer(r, 4, 40), 3);
            const cv::Mat c = valueNoise(r, size, integer(r, 4, 40), 3);
            std::vector<cv::Mat> channels{a * 255, b * 255, c * 255};
            cv::Mat merged;
            cv::merge(channels, merged);
            merged.convertTo(img, CV_8UC3);
            cv::Mat grain(size, CV_8UC3);
            grainRandom.fill(grain, cv::RNG::UNIFORM, 0, integer(r, 10, 90));
            img += grain;
            break;
        }
        case ClutterKind::Shapes: {
            img.setTo(cv::Scalar(integer(r, 0, 255), integer(r, 0, 255), integer(r, 0, 255)));
            const int n = integer(r, 30, 120);
            for (int i = 0; i < n; ++i) {
                const cv::Scalar colour(integer(r, 0, 255), integer(r, 0, 255), integer(r, 0, 255));
                const cv::Point p(integer(r, 0, width), integer(r, 0, height));
                switch (integer(r, 0, 3)) {
                    case 0:
                        cv::circle(img, p, integer(r, 3, 60), colour, integer(r, -1, 4),
                                   cv::LINE_AA);
                        break;
                    case 1:
                        cv::rectangle(img, p,
                                      p + cv::Point(integer(r, -80, 80), integer(r, -80, 80)),
                                      colour, integer(r, -1, 4));
                        break;
                    case 2:
                        cv::line(img, p, cv::Point(integer(r, 0, width), integer(r, 0, height)),
                                 colour, integer(r, 1, 5), cv::LINE_AA);
                        break;
                    default:
                        cv::putText(img, placeName(r), p, integer(r, 0, 7), uniform(r, 0.4, 2.0),
                                    colour, integer(r, 1, 3), cv::LINE_AA);
                        break;
                }
            }
            break;
        }
        case ClutterKind::Stripes: {
            const double a = uniform(r, 0, std::numbers::pi);
            const double period = uniform(r, 6, 40);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const double v = 0.5 + 0.5 * std::sin((x * std::cos(a) + y * std::sin(a)) * 2 *
                                                          std::numbers::pi / period);
                    const uchar g = cv::saturate_cast<uchar>(255 * v);
                    img.at<cv::Vec3b>(y, x) = cv::Vec3b(g, static_cast<uchar>(255 - g), 128);
                }
            }
            cv::Mat grain(size, CV_8UC3);
            grainRandom.fill(grain, cv::RNG::NORMAL, 0, 20);
            img += grain;
            break;
        }
    }
    Image out(width, height, PixelFormat::Rgb8);
    img.copyTo(cv::Mat(size, CV_8UC3, out.data()));
    return out;
}

}  // namespace tracker
