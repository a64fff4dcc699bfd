#include "GlobePrint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <stdexcept>

#include "ToolArgs.h"
#include "tracker/Dataset.h"
#include "tracker/ImageIo.h"

namespace tracker {
namespace {

namespace fs = std::filesystem;

constexpr double kMarginMm = 9.0;
constexpr double kHeaderMm = 7.0;
constexpr double kFooterMm = 7.0;
constexpr double kGapMm = 4.0;
constexpr double kTabMm = 6.0;
constexpr double kBleedMm = 1.0;
constexpr Rgb kTabGrey{0.86, 0.86, 0.86};
constexpr Rgb kInk{0.0, 0.0, 0.0};
constexpr Rgb kNoteGrey{0.35, 0.35, 0.35};

std::string fixed(double v, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

// Centimetres as people write them: "30", "20.5".
std::string centimetres(double metres) {
    std::string s = fixed(metres * 100.0, 1);
    if (s.size() > 2 && s.substr(s.size() - 2) == ".0") {
        s.resize(s.size() - 2);
    }
    return s;
}

Image loadPicture(const fs::path& folder, const std::string& name) {
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        const fs::path candidate = folder / (name + ext);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            if (std::optional<Image> picture = loadImage(candidate)) {
                return std::move(*picture);
            }
            throw std::runtime_error("cannot read picture " + candidate.string());
        }
    }
    throw std::runtime_error("no picture for target '" + name + "' in " + folder.string() +
                             " (NAME.png or NAME.jpg)");
}

// Where a piece point goes on the page, for a piece whose cell starts at `origin`.
struct PiecePlacement {
    PointMm origin;
    std::array<double, 4> extent;
    bool north;

    PointMm page(PointMm p) const {
        return {origin[0] + p[0] - extent[0],
                north ? origin[1] + extent[3] - p[1] : origin[1] + p[1] - extent[1]};
    }
    std::vector<PointMm> page(const std::vector<PointMm>& points) const {
        std::vector<PointMm> out;
        out.reserve(points.size());
        for (const PointMm& p : points) {
            out.push_back(page(p));
        }
        return out;
    }
};

void scaleBar(PdfPages& pdf, PointMm at, double lengthMm) {
    pdf.polygon({{at[0], at[1]},
                 {at[0] + lengthMm, at[1]},
                 {at[0] + lengthMm, at[1] - 1.5},
                 {at[0], at[1] - 1.5}},
                kInk);
    for (double x = 0.0; x <= lengthMm + 1e-9; x += 10.0) {
        pdf.line({at[0] + x, at[1]}, {at[0] + x, at[1] - 3.0}, 0.2);
    }
    pdf.text({at[0] + lengthMm + 2.0, at[1]}, fixed(lengthMm, 0) + " mm: check this with a ruler",
             2.8, TextAlign::Left, kNoteGrey);
}

void drawPiece(PdfPages& pdf, const GlobePrint& print, std::size_t piece, PointMm origin) {
    const GoreLayout& g = print.gores;
    const PiecePlacement place{origin, g.extent(piece), g.north(piece)};
    const GoreRaster& r = print.rasters[piece];
    const double w = r.picture.width() / r.pixelsPerMm, h = r.picture.height() / r.pixelsPerMm;
    const PointMm corner = place.page({r.left, r.top});
    pdf.image(r.picture, corner[0], corner[1], w, h, 92);
    const auto tabs = g.tabs(piece);
    for (const auto& tab : tabs) {
        pdf.polygon(place.page(tab), kTabGrey, kInk, 0.2);
    }
    pdf.polygon(place.page(g.outline(piece)), std::nullopt, kInk, 0.25);
    // Labels on the tabs, which end up hidden under the neighbouring piece.
    // Text fits the tab it is printed on.
    const double label = std::min(2.6, 0.6 * g.tabMm());
    const std::string next = g.name(g.north(piece) ? (piece + 1) % g.gores()
                                                   : g.gores() + (g.gore(piece) + 1) % g.gores());
    const double y = 0.3 * g.lengthMm();
    // Turned along the edge, the letters stand towards the gore on northern pieces and away
    // from it on southern ones: shift the baseline so that they sit in the middle of the tab.
    const double baseline = (g.north(piece) ? 0.35 : -0.35) * label;
    const PointMm at = place.page({g.halfWidthMm(y) + 0.5 * g.tabMm() + baseline, y});
    pdf.text(at, g.name(piece) + ": glue under " + next, label, TextAlign::Centre, kInk, true,
             g.north(piece) ? -90.0 : 90.0);
    if (g.north(piece)) {
        const std::string south = g.name(g.gores() + static_cast<std::size_t>(g.gore(piece)));
        pdf.text(place.page({0.0, -0.5 * g.tabMm() - 0.35 * label}), "glue " + south + " here",
                 label, TextAlign::Centre, kInk, true);
    }
}

// The assembled globe seen from outside above (latitude, longitude), seams drawn in.
Image globeView(const GlobePrint& print, double latitude, double longitude, int size) {
    Image view(size, size, PixelFormat::Rgb8);
    std::fill(view.data(), view.data() + view.byteCount(), 255);
    const Vec3 d = globeNormal(latitude, longitude);
    const Vec3 up = globeNorth(latitude, longitude);
    const Vec3 right = globeEast(latitude, longitude);
    const double seam = 360.0 / print.gores.gores();
    for (int row = 0; row < size; ++row) {
        std::uint8_t* out = view.row(row);
        const double sy = 1.0 - 2.0 * (row + 0.5) / size;
        for (int col = 0; col < size; ++col, out += 3) {
            const double sx = 2.0 * (col + 0.5) / size - 1.0;
            const double rr = sx * sx + sy * sy;
            if (rr >= 1.0) {
                continue;
            }
            const double sz = std::sqrt(1.0 - rr);
            Vec3 n;
            for (std::size_t i = 0; i < 3; ++i) {
                n[i] = sx * right[i] + sy * up[i] + sz * d[i];
            }
            const double lat = std::asin(std::clamp(n[1], -1.0, 1.0)) * 180.0 / std::numbers::pi;
            const double lon = std::atan2(n[0], -n[2]) * 180.0 / std::numbers::pi;
            Rgb8 c = sampleAssembled(print.gores, print.rasters, lat, lon);
            // Seams: meridians between gores and the equator, a pixel or so wide.
            const double pixelDegrees = 180.0 / std::numbers::pi * 2.0 / size / std::max(sz, 0.2);
            const double m = std::fmod(lon + 180.0 + 360.0, seam);
            const double toSeam = std::min(m, seam - m) * std::cos(lat * std::numbers::pi / 180.0);
            const bool line = toSeam < 0.6 * pixelDegrees || std::abs(lat) < 0.6 * pixelDegrees;
            const double light = 0.55 + 0.45 * sz;
            for (std::size_t i = 0; i < 3; ++i) {
                out[i] = line ? 40 : static_cast<std::uint8_t>(std::lround(c[i] * light));
            }
        }
    }
    return view;
}

// Two neighbouring pieces and the tab that joins them, drawn flat.
void tabDiagram(PdfPages& pdf, PointMm at, double height) {
    const double a = 0.16 * height, tab = 0.06 * height;
    auto edge = [&](double x0, double sign, double t) {
        const double y = t * height;
        return PointMm{x0 + sign * a * std::cos(t * std::numbers::pi / 2.0), at[1] - y};
    };
    for (int k = 0; k < 2; ++k) {
        const double cx = at[0] + a + k * (2.0 * a + 2.5 * tab);
        std::vector<PointMm> outline, tabShape, inner;
        for (int i = 0; i <= 24; ++i) {
            outline.push_back(edge(cx, 1.0, i / 24.0));
        }
        for (int i = 24; i >= 0; --i) {
            outline.push_back(edge(cx, -1.0, i / 24.0));
        }
        for (int i = 0; i <= 20; ++i) {
            inner.push_back(edge(cx, 1.0, 0.85 * i / 20.0));
        }
        tabShape = inner;
        for (int i = 20; i >= 0; --i) {
            const double t = 0.08 + 0.7 * i / 20.0;
            const PointMm p = edge(cx, 1.0, t);
            tabShape.push_back({p[0] + tab, p[1]});
        }
        pdf.polygon(tabShape, kTabGrey, kInk, 0.2);
        pdf.polygon(outline, Rgb{0.80, 0.88, 0.97}, kInk, 0.3);
        pdf.text({cx, at[1] - 0.25 * height}, k == 0 ? "1N" : "2N", 4.0, TextAlign::Centre, kInk,
                 true);
    }
    const double x0 = at[0] + 2.0 * a + 0.5 * tab, x1 = at[0] + 2.0 * a + 2.5 * tab;
    const double y = at[1] - 0.5 * height;
    pdf.line({x0, y}, {x1 + 0.4 * a, y}, 0.4);
    pdf.polygon({{x1 + 0.4 * a, y}, {x1 + 0.4 * a - 2.0, y - 1.2}, {x1 + 0.4 * a - 2.0, y + 1.2}},
                kInk);
    pdf.text({at[0], at[1] + 5.0}, "The grey tab of 1N goes under the west edge of 2N.", 3.0);
}

void instructionsPage(PdfPages& pdf, const GlobePrint& print) {
    const PaperSize& paper = pdf.paper();
    const double left = kMarginMm + 2.0;
    double y = kMarginMm + 8.0;
    const std::string dataset = print.layout.dataset();
    const std::string d = centimetres(print.diameterMetres);
    pdf.text({left, y}, "Building your " + d + " cm GlobeLens globe", 7.0, TextAlign::Left, kInk,
             true);
    y += 8.0;
    const GlobeVariant& variant = print.layout.variants()[print.variant];
    const double width =
        variant.targets.empty() ? 0.0 : variant.targets.front().width * print.widthScale;
    pdf.text({left, y},
             dataset + " globe " + std::to_string(print.variant + 1) + ": " +
                 std::to_string(variant.targets.size()) + " image targets, printed " +
                 centimetres(width) + " cm wide",
             3.6, TextAlign::Left, kNoteGrey);
    y += 6.0;
    const int pieces = static_cast<int>(print.gores.pieceCount());
    const std::string last = std::to_string(print.gores.gores());
    const std::vector<std::string> steps = {
        "1. Print every page at 100% (\"actual size\", never \"fit to page\"), on matte paper of "
        "at most 160 g/m2.",
        "2. Check the scale: the bar at the foot of each page must measure exactly what it says.",
        "3. Cut out the " + std::to_string(pieces) +
            " pieces along the black line; keep the grey glue tabs on them.",
        "4. Fold every tab back along the line and crease it.",
        "5. North: glue the tab of 1N under the west edge of 2N, 2N under 3N, and so on; " + last +
            "N goes",
        "    under 1N. Ease the pieces onto a ball of " + d +
            " cm if you have one; the points meet at the pole.",
        "6. South: the same with 1S to " + last + "S.",
        "7. Glue the southern half onto the tabs along the northern pieces' equator, 1S onto "
        "1N's tab.",
        "8. Smooth the pieces down over the targets and keep them clean: the camera reads them.",
    };
    for (const std::string& line : steps) {
        pdf.text({left, y}, line, 3.4);
        y += 5.2;
    }
    y += 2.0;
    const double viewSize = std::min(0.42 * (paper.widthMm - 2 * kMarginMm), 80.0);
    const GlobeTarget& first = variant.targets.empty() ? GlobeTarget{} : variant.targets.front();
    pdf.image(globeView(print, 20.0, first.longitude, 900), left, y, viewSize, viewSize, 90);
    pdf.text({left + 0.5 * viewSize, y + viewSize + 5.0}, "The finished globe", 3.4,
             TextAlign::Centre, kNoteGrey);
    tabDiagram(pdf, {left + viewSize + 15.0, y + 0.8 * viewSize}, 0.7 * viewSize);
    y += viewSize + 14.0;
    std::vector<std::string> notes = {"Using it with the app: the globe's diameter is " + d +
                                      " cm and every target is " + centimetres(width) +
                                      " cm wide."};
    if (print.widthScale == 1.0) {
        notes.push_back("These are the sizes of the packaged " + dataset +
                        " dataset and its globe layout.");
    } else {
        notes.push_back("Build the dataset with --width " + fixed(width, 4) +
                        " (metres) and set the layout's \"diameter\" to " +
                        fixed(print.diameterMetres, 3) + ";");
        notes.push_back(
            "with the packaged sizes the content would not sit where the globe shows "
            "it.");
    }
    for (const std::string& note : notes) {
        pdf.text({left, y}, note, 3.4);
        y += 5.2;
    }
    scaleBar(pdf, {left, paper.heightMm - kMarginMm - 2.0}, 100.0);
}

}  // namespace

GlobePrint makeGlobePrint(const GlobeLayout& layout, const Image& map,
                          const std::filesystem::path& pictures, const GlobePrintOptions& options) {
    if (options.variant >= layout.variants().size()) {
        throw std::runtime_error("the layout has no variant " + std::to_string(options.variant) +
                                 " (it has " + std::to_string(layout.variants().size()) + ")");
    }
    const double diameter =
        options.diameterMetres > 0.0 ? options.diameterMetres : layout.diameter();
    // Narrow gores (small globes, many gores) get narrower tabs.
    const double tab = std::min(kTabMm, 0.35 * 500.0 * diameter * std::numbers::pi / options.gores);
    std::vector<GlobeSurface::Sticker> stickers;
    for (const GlobeTarget& t : layout.variants()[options.variant].targets) {
        stickers.push_back({t, loadPicture(pictures, t.name)});
    }
    GlobePrint print{layout,
                     options.variant,
                     diameter,
                     diameter / layout.diameter(),
                     GoreLayout(options.gores, 500.0 * diameter, tab),
                     {}};
    const GlobeSurface surface(map, std::move(stickers), 0.5 * diameter, print.widthScale);
    for (std::size_t p = 0; p < print.gores.pieceCount(); ++p) {
        print.rasters.push_back(renderPiece(print.gores, p, surface, options.dpi, kBleedMm));
    }
    return print;
}

double maxGlobeDiameter(PaperSize paper) {
    const double length = paper.heightMm - 2 * kMarginMm - kHeaderMm - kFooterMm - kTabMm;
    return 4.0 * length / std::numbers::pi / 1000.0;
}

void writeGlobePdf(const GlobePrint& print, const std::filesystem::path& path, PaperSize paper) {
    const GoreLayout& g = print.gores;
    const auto ext = g.extent(0);
    const double cellW = ext[2] - ext[0], cellH = ext[3] - ext[1];
    const double usableW = paper.widthMm - 2 * kMarginMm;
    const double usableH = paper.heightMm - 2 * kMarginMm - kHeaderMm - kFooterMm;
    const int columns = static_cast<int>((usableW + kGapMm) / (cellW + kGapMm));
    const int rows = static_cast<int>((usableH + kGapMm) / (cellH + kGapMm));
    if (columns < 1 || rows < 1) {
        throw std::runtime_error("a " + centimetres(print.diameterMetres) +
                                 " cm globe's pieces are " + fixed(cellH, 0) +
                                 " mm long and do not fit the paper; at most " +
                                 centimetres(maxGlobeDiameter(paper)) + " cm fits");
    }
    const std::size_t perPage = static_cast<std::size_t>(columns * rows);
    PdfPages pdf(path, paper);
    const std::string title = "GlobeLens " + print.layout.dataset() + " globe " +
                              std::to_string(print.variant + 1) + ", " +
                              centimetres(print.diameterMetres) + " cm";
    for (std::size_t first = 0; first < g.pieceCount(); first += perPage) {
        if (first > 0) {
            pdf.newPage();
        }
        const std::size_t last = std::min(first + perPage, g.pieceCount()) - 1;
        pdf.text({kMarginMm, kMarginMm + 4.0},
                 title + ": pieces " + g.name(first) + (last > first ? " to " + g.name(last) : ""),
                 3.6, TextAlign::Left, kInk, true);
        pdf.text({paper.widthMm - kMarginMm, kMarginMm + 4.0}, "print at 100%, actual size", 3.2,
                 TextAlign::Right, kNoteGrey);
        const std::size_t count = last - first + 1;
        const int used = static_cast<int>(std::min<std::size_t>(count, columns));
        const double x0 = kMarginMm + 0.5 * (usableW - used * cellW - (used - 1) * kGapMm);
        for (std::size_t i = 0; i < count; ++i) {
            const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
            drawPiece(
                pdf, print, first + i,
                {x0 + col * (cellW + kGapMm), kMarginMm + kHeaderMm + row * (cellH + kGapMm)});
        }
        scaleBar(pdf, {kMarginMm, paper.heightMm - kMarginMm - 1.0}, 50.0);
    }
    pdf.newPage();
    instructionsPage(pdf, print);
    pdf.finish();
}

int globeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<ToolArgs> parsed =
        parseToolArgs(args, 0,
                      {"--output", "--diameter", "--paper", "--variant", "--map", "--pictures",
                       "--gores", "--dpi"},
                      err);
    if (!parsed) {
        return 2;
    }
    const std::vector<std::string>& positional = parsed->positional;
    std::map<std::string, std::string> values = parsed->values;
    if (positional.size() != 1 || !values.count("--output")) {
        err << "globelens-dataset: globe needs one LAYOUT file and --output FILE.pdf\n";
        return 2;
    }
    const fs::path output = values["--output"];
    if (output.extension() != ".pdf") {
        err << "globelens-dataset: --output must end in .pdf\n";
        return 2;
    }
    const std::string paperName = values.count("--paper") ? values["--paper"] : "a4";
    PaperSize paper = *paperSize("a4");
    {
        const auto p = paperSize(paperName);
        if (!p) {
            err << "globelens-dataset: --paper must be a4 or letter\n";
            return 2;
        }
        paper = *p;
    }
    GlobePrintOptions options;
    struct Range {
        const char* name;
        double low, high;
        const char* what;
    };
    const Range ranges[] = {{"--diameter", 5.0, 200.0, "a diameter in centimetres"},
                            {"--variant", 0.0, 1000.0, "a variant number"},
                            {"--gores", 12.0, 48.0, "a number of gores from 12 to 48"},
                            {"--dpi", 72.0, 600.0, "a resolution from 72 to 600 dpi"}};
    for (const Range& r : ranges) {
        if (!values.count(r.name)) {
            continue;
        }
        const auto v = parseNumber(values[r.name]);
        const bool whole = std::string(r.name) != "--diameter";
        if (!v || *v < r.low || *v > r.high || (whole && *v != std::floor(*v))) {
            err << "globelens-dataset: " << r.name << " must be " << r.what << ", not '"
                << values[r.name] << "'\n";
            return 2;
        }
        if (std::string(r.name) == "--diameter") {
            options.diameterMetres = *v / 100.0;
        } else if (std::string(r.name) == "--variant") {
            options.variant = static_cast<std::size_t>(*v);
        } else if (std::string(r.name) == "--gores") {
            options.gores = static_cast<int>(*v);
        } else {
            options.dpi = *v;
        }
    }
    const fs::path layoutPath = positional[0];
    const fs::path folder = layoutPath.parent_path();
    try {
        const GlobeLayout layout = GlobeLayout::load(layoutPath);
        const fs::path mapPath = values.count("--map")
                                     ? fs::path(values["--map"])
                                     : folder / ".." / "Art" / "Globe" / "Earth.jpg";
        const std::optional<Image> map = loadImage(mapPath);
        if (!map) {
            err << "globelens-dataset: cannot read the world map " << mapPath.string()
                << (values.count("--map") ? "" : "; give --map FILE") << "\n";
            return 1;
        }
        const fs::path pictures =
            values.count("--pictures") ? fs::path(values["--pictures"]) : folder / "Targets";
        const double diameter =
            options.diameterMetres > 0.0 ? options.diameterMetres : layout.diameter();
        if (diameter > maxGlobeDiameter(paper) + 1e-9) {
            err << "globelens-dataset: a " << centimetres(diameter)
                << " cm globe's pieces do not fit " << paperName << " paper; at most "
                << centimetres(maxGlobeDiameter(paper)) << " cm fits\n";
            return 1;
        }
        const GlobePrint print = makeGlobePrint(layout, *map, pictures, options);
        writeGlobePdf(print, output, paper);
        const auto& targets = layout.variants()[print.variant].targets;
        out << "wrote " << output.string() << ": " << print.gores.pieceCount() << " pieces of a "
            << centimetres(print.diameterMetres) << " cm globe with " << targets.size()
            << " targets\n";
        // The tracker measures distances by the dataset's widths: say when they differ.
        const fs::path xml = folder / (layout.dataset() + ".xml");
        std::error_code ec;
        const std::optional<Dataset> dataset =
            fs::is_regular_file(xml, ec) ? Dataset::load(xml) : std::nullopt;
        for (const GlobeTarget& t : targets) {
            const double printed = t.width * print.widthScale;
            const TargetData* data = dataset ? dataset->find(t.name) : nullptr;
            if (data && std::abs(data->widthMetres - printed) > 1e-4) {
                err << "note: targets are printed " << fixed(printed, 4) << " m wide, "
                    << xml.filename().string() << " says " << fixed(data->widthMetres, 4)
                    << " m: for this globe build the dataset with --width " << fixed(printed, 4)
                    << " and set the layout's diameter to " << fixed(print.diameterMetres, 3)
                    << "\n";
                break;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        err << "globelens-dataset: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace tracker
