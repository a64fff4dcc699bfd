#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tracker/Image.h"

namespace tracker {

// One picture to print at its physical size.
struct SheetItem {
    std::string name;
    double widthMetres = 0.0;
    Image picture;
    // The picture's JPEG file when it has one; PDF pages embed it unchanged.
    std::vector<std::uint8_t> jpeg;
};

struct SheetLayout {
    double pageWidthMm = 210.0;  // A4
    double pageHeightMm = 297.0;
    double marginMm = 12.0;
    double gapMm = 8.0;
    double labelMm = 6.0;
    std::string title;
};

// Where each item goes: page number and lower-left corner in millimetres from the page's
// lower-left corner (the PDF convention).
struct Placement {
    std::size_t item;
    int page;
    double xMm;
    double yMm;
    double widthMm;
    double heightMm;
};

// Fills pages row by row; nullopt-like empty result when an item is larger than a page.
std::vector<Placement> layoutSheet(const std::vector<SheetItem>& items, const SheetLayout& layout,
                                   std::string& error);

// A PDF with the pictures at their physical size, cut outlines, names and a scale bar.
bool writePdfSheet(const std::filesystem::path& path, const std::vector<SheetItem>& items,
                   const SheetLayout& layout, std::string& error);

// The same pages as PNG pictures at `dpi`: `path` for one page, "<stem>-<n>.png" for more.
// Returns the files written.
std::vector<std::filesystem::path> writePngSheet(const std::filesystem::path& path,
                                                 const std::vector<SheetItem>& items,
                                                 const SheetLayout& layout, int dpi,
                                                 std::string& error);

}  // namespace tracker
