/*
 * Turns an SVG file into a picture: librsvg loads it and reports its size, cairo supplies the
 * surface it is painted on, and the pixels are then converted one by one. The handle frees itself,
 * but the surface and cairo context are released by hand, so an added early exit must release them
 * too.
 */
#include "SvgDrawing.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace {
// Takes over the error: the message is copied before the error is freed, and the caller must not
// use the pointer again.
std::string takeMessage(GError* error) {
    std::string m = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return m;
}
}  // namespace

engine::Picture renderSvg(const std::filesystem::path& file, int size) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_file(file.c_str(), &error), &g_object_unref);
    if (!handle)
        throw std::runtime_error("drawing " + file.string() + ": " + takeMessage(error));
    // A drawing without width and height is fitted by its viewBox; either way the box below
    // holds the whole of it.
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h)) {
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle.get(), nullptr, nullptr, nullptr, nullptr,
                                             &hasViewBox, &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    // Also keeps the division below from meeting a zero.
    if (w <= 0 || h <= 0)
        throw std::runtime_error("drawing " + file.string() + " has no size");
    // The longer side becomes size and the other follows: 200 x 100 at size 400 gives k = 2 and
    // 400 x 200. A very thin drawing still gets one pixel across.
    const double k = size / std::max(w, h);
    const int pw = std::max(1, static_cast<int>(w * k + 0.5));
    const int ph = std::max(1, static_cast<int>(h * k + 0.5));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(pw), static_cast<double>(ph)};
    const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
    cairo_destroy(cr);
    // Cairo may hold back drawing until a flush, so this comes before the pixels are read.
    cairo_surface_flush(surface);
    if (!drawn) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("drawing " + file.string() + ": " + takeMessage(error));
    }
    // Cairo keeps premultiplied native-endian ARGB words; pictures are straight RGBA bytes.
    engine::Picture p(pw, ph);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const auto v = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            const unsigned a = v >> 24;
            // Undoes the premultiplying, rounded to nearest: c = 64 at a = 128 gives (16320 + 64)
            // / 128 = 128. Zero alpha gives 0 rather than a division by zero.
            const auto un = [a](unsigned c) {
                return static_cast<std::uint8_t>(a ? std::min(255u, (c * 255 + a / 2) / a) : 0);
            };
            p.set(x, y,
                  {un((v >> 16) & 255), un((v >> 8) & 255), un(v & 255),
                   static_cast<std::uint8_t>(a)});
        }
    cairo_surface_destroy(surface);
    return p;
}
