#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/Image.h"

namespace tracker {

// PDF user space is in points, 72 to the inch.
inline constexpr double kPointsPerMm = 72.0 / 25.4;

struct PaperSize {
    double widthMm = 210.0;
    double heightMm = 297.0;
};

// "a4" or "letter" (portrait); nullopt for anything else.
std::optional<PaperSize> paperSize(std::string_view name);

// Colour with components from 0 to 1.
struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

using PointMm = std::array<double, 2>;

enum class TextAlign { Left, Centre, Right };

// A PDF of pages of one paper size. Coordinates are millimetres from the page's top-left
// corner, x to the right and y down. Drawing problems (the file cannot be written, for
// example) throw std::runtime_error, at the latest from finish().
class PdfPages {
  public:
    PdfPages(const std::filesystem::path& path, PaperSize paper);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    const PaperSize& paper() const { return paper_; }
    // Pages begun so far; the first is begun by the constructor.
    int pageCount() const { return pages_; }
    void newPage();

    // The picture stretched over the rectangle, stored as JPEG of that quality (0 stores it
    // losslessly).
    void image(const Image& picture, double x, double y, double width, double height,
               int jpegQuality = 90);
    // `dashMm` 0 draws a solid line.
    void line(PointMm from, PointMm to, double widthMm, Rgb colour = {}, double dashMm = 0.0);
    // A closed outline, filled and/or stroked.
    void polygon(const std::vector<PointMm>& points, std::optional<Rgb> fill,
                 std::optional<Rgb> stroke = std::nullopt, double strokeMm = 0.2,
                 double dashMm = 0.0);
    void circle(PointMm centre, double radiusMm, std::optional<Rgb> fill,
                std::optional<Rgb> stroke = std::nullopt, double strokeMm = 0.2);
    // One line of UTF-8 text whose baseline starts (or centres, or ends) at `at`, turned by
    // `angleDegrees` clockwise.
    void text(PointMm at, std::string_view utf8, double sizeMm, TextAlign align = TextAlign::Left,
              Rgb colour = {}, bool bold = false, double angleDegrees = 0.0);
    // Later drawing on this page only shows inside the polygon, until resetClip().
    void clip(const std::vector<PointMm>& points);
    void resetClip();

    // Ends the last page and closes the file.
    void finish();

  private:
    struct Cairo;
    std::filesystem::path path_;
    PaperSize paper_;
    int pages_ = 1;
    std::unique_ptr<Cairo> cairo_;
};

}  // namespace tracker
