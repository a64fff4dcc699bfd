#include "PrintSheet.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <opencv2/imgproc.hpp>
#include <sstream>

#include "PdfPages.h"
#include "tracker/ImageIo.h"

namespace tracker {
namespace {

constexpr double kScaleBarMm = 50.0;
constexpr double kTitleMm = 14.0;

double heightMm(const SheetItem& item) {
    return item.widthMetres * 1000.0 * item.picture.height() / item.picture.width();
}

std::string pdfText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
        }
        // Standard fonts only know Latin-1; anything else becomes '?'.
        out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
    }
    return out;
}

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

}  // namespace

std::vector<Placement> layoutSheet(const std::vector<SheetItem>& items, const SheetLayout& layout,
                                   std::string& error) {
    std::vector<Placement> placements;
    const double usableWidth = layout.pageWidthMm - 2 * layout.marginMm;
    int page = 0;
    // Cursor: x from the left margin, `top` is the free space's top edge from the page bottom.
    double x = layout.marginMm;
    double top = layout.pageHeightMm - layout.marginMm - kTitleMm;
    double rowHeight = 0.0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double w = items[i].widthMetres * 1000.0;
        const double h = heightMm(items[i]);
        const double cellHeight = h + layout.labelMm;
        if (w > usableWidth || cellHeight > layout.pageHeightMm - 2 * layout.marginMm - kTitleMm) {
            error = "target '" + items[i].name + "' (" + number(w) +
                    " mm wide) does not fit on the page";
            return {};
        }
        if (x + w > layout.marginMm + usableWidth + 1e-9) {
            x = layout.marginMm;
            top -= rowHeight + layout.gapMm;
            rowHeight = 0.0;
        }
        if (top - cellHeight < layout.marginMm) {
            ++page;
            x = layout.marginMm;
            top = layout.pageHeightMm - layout.marginMm - kTitleMm;
            rowHeight = 0.0;
        }
        placements.push_back({i, page, x, top - h, w, h});
        x += w + layout.gapMm;
        rowHeight = std::max(rowHeight, cellHeight);
    }
    return placements;
}

bool writePdfSheet(const std::filesystem::path& path, const std::vector<SheetItem>& items,
                   const SheetLayout& layout, std::string& error) {
    const std::vector<Placement> placements = layoutSheet(items, layout, error);
    if (placements.empty()) {
        if (error.empty()) {
            error = "no targets to print";
        }
        return false;
    }
    const int pages = placements.back().page + 1;
    // Objects: 1 catalog, 2 page tree, 3 font, then per item an image, then per page a page
    // and its contents.
    const int firstImage = 4;
    const int firstPage = firstImage + static_cast<int>(items.size());
    std::vector<std::string> objects(static_cast<std::size_t>(firstPage + 2 * pages));
    const double pw = layout.pageWidthMm * kPointsPerMm, ph = layout.pageHeightMm * kPointsPerMm;

    std::ostringstream kids;
    for (int p = 0; p < pages; ++p) {
        kids << (firstPage + 2 * p) << " 0 R ";
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] =
        "<< /Type /Pages /Kids [" + kids.str() + "] /Count " + std::to_string(pages) + " >>";
    objects[3] =
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

    std::vector<std::vector<std::uint8_t>> streams(objects.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::vector<std::uint8_t> jpeg = items[i].jpeg;
        if (jpeg.empty()) {
            const Image rgb = convertImage(items[i].picture.view(), PixelFormat::Rgb8);
            jpeg = encodeImage(rgb, ".jpg", 92);
        }
        if (jpeg.empty()) {
            error = "cannot encode the picture of target '" + items[i].name + "'";
            return false;
        }
        const std::size_t o = static_cast<std::size_t>(firstImage) + i;
        objects[o] = "<< /Type /XObject /Subtype /Image /Width " +
                     std::to_string(items[i].picture.width()) + " /Height " +
                     std::to_string(items[i].picture.height()) +
                     " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
                     std::to_string(jpeg.size()) + " >>";
        streams[o] = std::move(jpeg);
    }
    for (int p = 0; p < pages; ++p) {
        std::ostringstream c;
        c << "BT /F1 11 Tf " << number(layout.marginMm * kPointsPerMm) << " "
          << number(ph - (layout.marginMm + 5) * kPointsPerMm) << " Td ("
          << pdfText(layout.title + (pages > 1 ? "  - page " + std::to_string(p + 1) + " of " +
                                                     std::to_string(pages)
                                               : ""))
          << ") Tj ET\n";
        // Scale bar: print at 100% and it measures 50 mm.
        const double bx = layout.pageWidthMm - layout.marginMm - kScaleBarMm;
        const double by = layout.pageHeightMm - layout.marginMm - 6;
        c << "0 g " << number(bx * kPointsPerMm) << " " << number(by * kPointsPerMm) << " "
          << number(kScaleBarMm * kPointsPerMm) << " " << number(1.5 * kPointsPerMm) << " re f\n";
        c << "BT /F1 7 Tf " << number(bx * kPointsPerMm) << " " << number((by + 2.5) * kPointsPerMm)
          << " Td (50 mm at 100% scale) Tj ET\n";
        std::ostringstream resources;
        for (const Placement& pl : placements) {
            if (pl.page != p) {
                continue;
            }
            const SheetItem& item = items[pl.item];
            const double x = pl.xMm * kPointsPerMm, y = pl.yMm * kPointsPerMm;
            const double w = pl.widthMm * kPointsPerMm, h = pl.heightMm * kPointsPerMm;
            c << "q " << number(w) << " 0 0 " << number(h) << " " << number(x) << " " << number(y)
              << " cm /Im" << pl.item << " Do Q\n";
            c << "0.5 G 0.3 w " << number(x) << " " << number(y) << " " << number(w) << " "
              << number(h) << " re S\n";
            c << "BT /F1 8 Tf " << number(x) << " " << number(y - 4 * kPointsPerMm) << " Td ("
              << pdfText(item.name + "   " + number(pl.widthMm) + " x " + number(pl.heightMm) +
                         " mm")
              << ") Tj ET\n";
            resources << "/Im" << pl.item << " " << (firstImage + static_cast<int>(pl.item))
                      << " 0 R ";
        }
        const std::size_t pageObject = static_cast<std::size_t>(firstPage + 2 * p);
        objects[pageObject] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(pw) + " " +
                              number(ph) + "] /Resources << /Font << /F1 3 0 R >> /XObject << " +
                              resources.str() + ">> >> /Contents " +
                              std::to_string(pageObject + 1) + " 0 R >>";
        const std::string content = c.str();
        objects[pageObject + 1] = "<< /Length " + std::to_string(content.size()) + " >>";
        streams[pageObject + 1].assign(content.begin(), content.end());
    }

    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets(objects.size(), 0);
    for (std::size_t o = 1; o < objects.size(); ++o) {
        offsets[o] = out.size();
        out += std::to_string(o) + " 0 obj\n" + objects[o] + "\n";
        if (!streams[o].empty()) {
            out += "stream\n";
            out.append(streams[o].begin(), streams[o].end());
            out += "\nendstream\n";
        }
        out += "endobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size()) + "\n0000000000 65535 f \n";
    for (std::size_t o = 1; o < objects.size(); ++o) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[o]);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size()) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(out.data(), static_cast<std::streamsize>(out.size()))) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::vector<std::filesystem::path> writePngSheet(const std::filesystem::path& path,
                                                 const std::vector<SheetItem>& items,
                                                 const SheetLayout& layout, int dpi,
                                                 std::string& error) {
    std::vector<std::filesystem::path> written;
    const std::vector<Placement> placements = layoutSheet(items, layout, error);
    if (placements.empty()) {
        if (error.empty()) {
            error = "no targets to print";
        }
        return written;
    }
    const double pxPerMm = dpi / 25.4;
    const int width = static_cast<int>(std::lround(layout.pageWidthMm * pxPerMm));
    const int height = static_cast<int>(std::lround(layout.pageHeightMm * pxPerMm));
    const int pages = placements.back().page + 1;
    const double fontScale = dpi / 300.0;
    for (int p = 0; p < pages; ++p) {
        cv::Mat page(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
        // Millimetres from the lower-left corner to pixels from the top-left.
        auto at = [&](double xMm, double yMm) {
            return cv::Point(static_cast<int>(std::lround(xMm * pxPerMm)),
                             static_cast<int>(std::lround((layout.pageHeightMm - yMm) * pxPerMm)));
        };
        const std::string title =
            layout.title +
            (pages > 1 ? "  - page " + std::to_string(p + 1) + " of " + std::to_string(pages) : "");
        cv::putText(page, title, at(layout.marginMm, layout.pageHeightMm - layout.marginMm - 5),
                    cv::FONT_HERSHEY_SIMPLEX, 1.2 * fontScale, cv::Scalar(0, 0, 0),
                    std::max(1, static_cast<int>(2 * fontScale)), cv::LINE_AA);
        const double bx = layout.pageWidthMm - layout.marginMm - kScaleBarMm;
        const double by = layout.pageHeightMm - layout.marginMm - 6;
        cv::rectangle(page, at(bx, by + 1.5), at(bx + kScaleBarMm, by), cv::Scalar(0, 0, 0),
                      cv::FILLED);
        cv::putText(page, "50 mm at 100% scale", at(bx, by + 2.5), cv::FONT_HERSHEY_SIMPLEX,
                    0.7 * fontScale, cv::Scalar(0, 0, 0), 1, cv::LINE_AA);
        for (const Placement& pl : placements) {
            if (pl.page != p) {
                continue;
            }
            const SheetItem& item = items[pl.item];
            const cv::Point topLeft = at(pl.xMm, pl.yMm + pl.heightMm);
            const cv::Point bottomRight = at(pl.xMm + pl.widthMm, pl.yMm);
            const cv::Rect box(topLeft, bottomRight);
            const Image rgb = convertImage(item.picture.view(), PixelFormat::Rgb8);
            const Image scaled = resizeImage(rgb.view(), box.width, box.height);
            cv::Mat picture(scaled.height(), scaled.width(), CV_8UC3,
                            const_cast<std::uint8_t*>(scaled.data()));
            cv::Mat bgr;
            cv::cvtColor(picture, bgr, cv::COLOR_RGB2BGR);
            bgr.copyTo(page(box & cv::Rect(0, 0, width, height)));
            cv::rectangle(page, box, cv::Scalar(128, 128, 128), 1);
            cv::putText(
                page, item.name + "   " + number(pl.widthMm) + " x " + number(pl.heightMm) + " mm",
                at(pl.xMm, pl.yMm - 4), cv::FONT_HERSHEY_SIMPLEX, 0.8 * fontScale,
                cv::Scalar(0, 0, 0), 1, cv::LINE_AA);
        }
        std::filesystem::path file = path;
        if (pages > 1) {
            file = path.parent_path() /
                   (path.stem().string() + "-" + std::to_string(p + 1) + path.extension().string());
        }
        Image out(width, height, PixelFormat::Rgb8);
        cv::Mat rgbPage(height, width, CV_8UC3, out.data());
        cv::cvtColor(page, rgbPage, cv::COLOR_BGR2RGB);
        if (!saveImage(file, out)) {
            error = "cannot write " + file.string();
            return {};
        }
        written.push_back(file);
    }
    return written;
}

}  // namespace tracker
