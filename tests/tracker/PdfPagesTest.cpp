#include <gtest/gtest.h>

#include <filesystem>

#include "PdfPageCount.h"
#include "PdfPages.h"

namespace {

namespace fs = std::filesystem;

using testsupport::pdfPageCount;

TEST(PdfPagesTest, WritesTheDrawnPagesAndReportsAnUnwritableFile) {
    const fs::path path = fs::path(::testing::TempDir()) / "pdf-pages-test.pdf";
    {
        tracker::PdfPages pdf(path, *tracker::paperSize("letter"));
        tracker::Image picture(4, 3, tracker::PixelFormat::Gray8);
        pdf.image(picture, 10, 10, 40, 30);
        pdf.text({20, 60}, "Größe 1:1", 5, tracker::TextAlign::Centre);
        pdf.newPage();
        pdf.polygon({{0, 0}, {10, 0}, {10, 10}}, tracker::Rgb{1, 0, 0}, tracker::Rgb{});
        pdf.newPage();
        pdf.line({0, 0}, {100, 100}, 0.3, {}, 2.0);
        EXPECT_EQ(pdf.pageCount(), 3);
        pdf.finish();
    }
    EXPECT_EQ(pdfPageCount(path), 3);
    EXPECT_FALSE(tracker::paperSize("a3"));
    EXPECT_THROW(
        {
            tracker::PdfPages pdf("/nonexistent-dir/x.pdf", tracker::PaperSize{});
            pdf.finish();
        },
        std::runtime_error);
}

}  // namespace
