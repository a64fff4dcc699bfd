#include "PdfPages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "tracker/ImageIo.h"

namespace tracker {

namespace {

// Writers alive; cairo's font caches are dropped when the last one goes.
int gLiveWriters = 0;

void check(cairo_t* cr, const std::filesystem::path& path) {
    if (const cairo_status_t status = cairo_status(cr); status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path.string() + ": " +
                                 cairo_status_to_string(status));
    }
}

void setColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void tracePolygon(cairo_t* cr, const std::vector<PointMm>& points) {
    cairo_new_path(cr);
    for (const PointMm& p : points) {
        cairo_line_to(cr, p[0], p[1]);
    }
    cairo_close_path(cr);
}

// Fills and outlines (dashed when `dashMm` > 0) the traced path, then clears it.
void paintPath(cairo_t* cr, std::optional<Rgb> fill, std::optional<Rgb> stroke, double strokeMm,
               double dashMm) {
    if (fill) {
        setColour(cr, *fill);
        cairo_fill_preserve(cr);
    }
    if (stroke) {
        setColour(cr, *stroke);
        cairo_set_line_width(cr, strokeMm);
        if (dashMm > 0.0) {
            cairo_set_dash(cr, &dashMm, 1, 0.0);
        }
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

}  // namespace

std::optional<PaperSize> paperSize(std::string_view name) {
    if (name == "a4") {
        return PaperSize{210.0, 297.0};
    }
    if (name == "letter") {
        return PaperSize{215.9, 279.4};
    }
    return std::nullopt;
}

struct PdfPages::Cairo {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    bool finished = false;

    Cairo() { ++gLiveWriters; }
    ~Cairo() {
        if (cr) {
            cairo_destroy(cr);
        }
        if (surface) {
            cairo_surface_destroy(surface);
        }
        // Text goes through cairo's font cache, which otherwise lives (and reads as a leak)
        // until the process ends. Nothing else here draws with cairo.
        if (--gLiveWriters == 0) {
            cairo_debug_reset_static_data();
            FcFini();
        }
    }
};

PdfPages::PdfPages(const std::filesystem::path& path, PaperSize paper)
    : path_(path), paper_(paper), cairo_(std::make_unique<Cairo>()) {
    cairo_->surface = cairo_pdf_surface_create(path.c_str(), paper.widthMm * kPointsPerMm,
                                               paper.heightMm * kPointsPerMm);
    cairo_->cr = cairo_create(cairo_->surface);
    check(cairo_->cr, path_);
    cairo_scale(cairo_->cr, kPointsPerMm, kPointsPerMm);
    cairo_set_line_join(cairo_->cr, CAIRO_LINE_JOIN_ROUND);
}

PdfPages::~PdfPages() {
    if (cairo_ && !cairo_->finished) {
        try {
            finish();
        } catch (const std::exception&) {
            // Nothing to tell from a destructor; finish() reports it when called.
        }
    }
}

void PdfPages::newPage() {
    cairo_show_page(cairo_->cr);
    cairo_reset_clip(cairo_->cr);
    ++pages_;
    check(cairo_->cr, path_);
}

void PdfPages::image(const Image& picture, double x, double y, double width, double height,
                     int jpegQuality) {
    if (picture.empty()) {
        return;
    }
    const Image rgb = picture.format() == PixelFormat::Rgb8
                          ? picture
                          : convertImage(picture.view(), PixelFormat::Rgb8);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, rgb.width(), rgb.height());
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < rgb.height(); ++row) {
        const std::uint8_t* in = rgb.row(row);
        auto* out =
            reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) * stride);
        for (int col = 0; col < rgb.width(); ++col, in += 3) {
            out[col] =
                0xff000000u | (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        }
    }
    cairo_surface_mark_dirty(surface);
    if (jpegQuality > 0) {
        // The PDF then embeds the JPEG as it is instead of the raw pixels.
        auto* jpeg = new std::vector<std::uint8_t>(encodeImage(rgb, ".jpg", jpegQuality));
        if (!jpeg->empty()) {
            cairo_surface_set_mime_data(
                surface, CAIRO_MIME_TYPE_JPEG, jpeg->data(), jpeg->size(),
                [](void* data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, jpeg);
        } else {
            delete jpeg;
        }
    }
    cairo_t* cr = cairo_->cr;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / rgb.width(), height / rgb.height());
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, rgb.width(), rgb.height());
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
    check(cr, path_);
}

void PdfPages::line(PointMm from, PointMm to, double widthMm, Rgb colour, double dashMm) {
    cairo_t* cr = cairo_->cr;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, from[0], from[1]);
    cairo_line_to(cr, to[0], to[1]);
    setColour(cr, colour);
    cairo_set_line_width(cr, widthMm);
    if (dashMm > 0.0) {
        cairo_set_dash(cr, &dashMm, 1, 0.0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void PdfPages::polygon(const std::vector<PointMm>& points, std::optional<Rgb> fill,
                       std::optional<Rgb> stroke, double strokeMm, double dashMm) {
    if (points.size() < 2) {
        return;
    }
    cairo_t* cr = cairo_->cr;
    cairo_save(cr);
    tracePolygon(cr, points);
    paintPath(cr, fill, stroke, strokeMm, dashMm);
    cairo_restore(cr);
}

void PdfPages::circle(PointMm centre, double radiusMm, std::optional<Rgb> fill,
                      std::optional<Rgb> stroke, double strokeMm) {
    cairo_t* cr = cairo_->cr;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, centre[0], centre[1], radiusMm, 0.0, 2.0 * std::numbers::pi);
    paintPath(cr, fill, stroke, strokeMm, 0.0);
    cairo_restore(cr);
}

void PdfPages::text(PointMm at, std::string_view utf8, double sizeMm, TextAlign align, Rgb colour,
                    bool bold, double angleDegrees) {
    const std::string s(utf8);
    cairo_t* cr = cairo_->cr;
    cairo_save(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, sizeMm);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    const double shift = align == TextAlign::Left     ? 0.0
                         : align == TextAlign::Centre ? -0.5 * extents.x_advance
                                                      : -extents.x_advance;
    cairo_translate(cr, at[0], at[1]);
    cairo_rotate(cr, angleDegrees * std::numbers::pi / 180.0);
    cairo_move_to(cr, shift, 0.0);
    setColour(cr, colour);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
}

void PdfPages::clip(const std::vector<PointMm>& points) {
    cairo_reset_clip(cairo_->cr);
    tracePolygon(cairo_->cr, points);
    cairo_clip(cairo_->cr);
}

void PdfPages::resetClip() {
    cairo_reset_clip(cairo_->cr);
}

void PdfPages::finish() {
    if (cairo_->finished) {
        return;
    }
    cairo_->finished = true;
    check(cairo_->cr, path_);
    cairo_surface_finish(cairo_->surface);
    if (const cairo_status_t status = cairo_surface_status(cairo_->surface);
        status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path_.string() + ": " +
                                 cairo_status_to_string(status));
    }
}

}  // namespace tracker
