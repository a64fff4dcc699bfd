#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GlobeGores.h"
#include "PdfPages.h"
#include "tracker/GlobeLayout.h"

namespace tracker {

// A globe ready to print: the layout's variant on its world map, cut into gores.
struct GlobePrint {
    GlobeLayout layout;
    std::size_t variant = 0;
    double diameterMetres = 0.0;
    // Printed width over the layout's width: the whole surface scales with the diameter.
    double widthScale = 1.0;
    GoreLayout gores{12, 150.0, 6.0};
    std::vector<GoreRaster> rasters;
};

struct GlobePrintOptions {
    std::size_t variant = 0;
    // 0 keeps the layout's.
    double diameterMetres = 0.0;
    int gores = 12;
    double dpi = 240.0;
};

// Renders every piece. `pictures` holds NAME.png / NAME.jpg for each target. Throws
// std::runtime_error for a missing picture, an unknown variant and the like.
GlobePrint makeGlobePrint(const GlobeLayout& layout, const Image& map,
                          const std::filesystem::path& pictures, const GlobePrintOptions& options);

// Longest piece (with its tab) that fits the paper; the largest diameter follows from it.
double maxGlobeDiameter(PaperSize paper);

// The gore pages and a page of assembly instructions. Throws std::runtime_error when the
// pieces do not fit the paper or the file cannot be written.
void writeGlobePdf(const GlobePrint& print, const std::filesystem::path& path, PaperSize paper);

// globelens-dataset globe LAYOUT --output FILE.pdf [options]; `args` without the command.
int globeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tracker
