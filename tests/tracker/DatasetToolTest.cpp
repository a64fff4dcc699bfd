#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "TargetArt.h"
#include "ToolRun.h"
#include "tracker/Dataset.h"
#include "tracker/ImageIo.h"

namespace {

namespace fs = std::filesystem;

using testsupport::runTool;
using testsupport::ToolRun;

class DatasetTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("globelens-tool-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "pictures");
        for (int n : {1, 2}) {
            tracker::GlobeArtOptions art;
            art.number = n;
            art.width = 240;
            art.height = 180;
            ASSERT_TRUE(tracker::saveImage(dir_ / "pictures" / (std::to_string(n) + ".jpg"),
                                           tracker::drawGlobeRegion(art)));
        }
        // A picture with nothing to track.
        tracker::Image plain(240, 180, tracker::PixelFormat::Rgb8);
        std::fill(plain.data(), plain.data() + plain.byteCount(), 128);
        ASSERT_TRUE(tracker::saveImage(dir_ / "pictures" / "plain.png", plain));
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string picture(const std::string& name) const {
        return (dir_ / "pictures" / name).string();
    }
    fs::path dir_;
};

TEST_F(DatasetTool, BadArgumentsGiveClearErrors) {
    const std::string xml = (dir_ / "D.xml").string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{}, "usage:"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"build", picture("1.jpg")}, "needs --output"},
        {{"build", "--output", (dir_ / "D.txt").string(), picture("1.jpg")},
         "must name an .xml file"},
        {{"build", "--output", xml, picture("1.jpg")}, "has no width"},
        {{"build", "--output", xml, "--width", "-3", picture("1.jpg")},
         "--width must be a width in metres"},
        {{"build", "--output", xml, "--width", "0.1"}, "no target pictures"},
        {{"build", "--output", xml, "--width", "0.1", picture("nope.jpg")}, "does not exist"},
        {{"build", "--output", xml, "a=" + picture("1.jpg") + "@wide"}, "bad width"},
        {{"build", "--output", xml, "--width"}, "--width needs a value"},
        {{"build", "--output", xml, "--colour", "red"}, "unknown option --colour"},
        {{"build", "--output", xml, "--views", "2", "--width", "0.1", picture("1.jpg")},
         "--views must be"},
        {{"rate", xml}, "cannot load"},
        {{"sheet", xml}, "needs --pictures DIR and --output"},
        {{"sheet", xml, "--pictures", ".", "--output", "x.svg"}, "must end in .pdf or .png"},
        {{"sheet", xml, "--pictures", ".", "--output", "x.png", "--dpi", "5"}, "--dpi must be"},
        {{"sheet", xml, "--pictures", ".", "--output", "x.pdf", "--paper", "a2"},
         "--paper must be"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) {
            joined += a + " ";
        }
        SCOPED_TRACE(joined);
        const ToolRun r = runTool(c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(DatasetTool, BuildsRatesAndPrints) {
    const fs::path xml = dir_ / "out" / "Pair.xml";
    const ToolRun built = runTool({"build", "--output", xml.string(), "--width", "0.08", "--views",
                                   "16", picture("1.jpg"), "second=" + picture("2.jpg") + "@0.1"});
    ASSERT_EQ(built.code, 0) << built.err;
    EXPECT_NE(built.err.find("2/2"), std::string::npos) << "progress is shown: " << built.err;
    const auto dataset = tracker::Dataset::load(xml);
    ASSERT_TRUE(dataset);
    ASSERT_EQ(dataset->trackableNames(), (std::vector<std::string>{"1", "second"}));
    EXPECT_DOUBLE_EQ(dataset->targets()[0].widthMetres, 0.08);
    EXPECT_DOUBLE_EQ(dataset->targets()[1].widthMetres, 0.1);

    const ToolRun rated = runTool({"rate", xml.string()});
    EXPECT_EQ(rated.code, 0);
    EXPECT_NE(rated.out.find("second"), std::string::npos);
    EXPECT_EQ(rated.err.find("warning"), std::string::npos) << rated.err;

    // A plain picture is rated down and warned about; --min-stars turns that into failure.
    const ToolRun plain = runTool(
        {"rate", "--views", "8", "--min-stars", "3", picture("plain.png"), picture("1.jpg")});
    EXPECT_EQ(plain.code, 1);
    EXPECT_NE(plain.err.find("warning: target 'plain' is weak (0 stars)"), std::string::npos)
        << plain.err;
    EXPECT_EQ(plain.err.find("target '1'"), std::string::npos) << plain.err;

    const ToolRun png =
        runTool({"sheet", xml.string(), "--pictures", (dir_ / "pictures").string(), "--output",
                 (dir_ / "sheet.png").string(), "--dpi", "100", "--paper", "letter"});
    ASSERT_EQ(png.code, 1) << "the second target's picture is named 2.jpg, not second.*";
    EXPECT_NE(png.err.find("no picture for target 'second'"), std::string::npos);
    fs::copy_file(dir_ / "pictures" / "2.jpg", dir_ / "pictures" / "second.jpg");
    const ToolRun png2 =
        runTool({"sheet", xml.string(), "--pictures", (dir_ / "pictures").string(), "--output",
                 (dir_ / "sheet.png").string(), "--dpi", "100", "--paper", "letter"});
    ASSERT_EQ(png2.code, 0) << png2.err;
    const auto page = tracker::loadImage(dir_ / "sheet.png");
    ASSERT_TRUE(page);
    // US letter at 100 dpi.
    EXPECT_EQ(page->width(), 850);
    EXPECT_EQ(page->height(), 1100);
}

// The PDF sheet is well formed (every cross-reference points at its object) and prints each
// target at its physical size.
TEST_F(DatasetTool, PdfSheetPlacesTargetsAtPhysicalSize) {
    const fs::path xml = dir_ / "Pair.xml";
    ASSERT_EQ(runTool({"build", "--output", xml.string(), "--views", "8",
                       "1=" + picture("1.jpg") + "@0.08", "2=" + picture("2.jpg") + "@0.15"})
                  .code,
              0);
    const fs::path pdf = dir_ / "sheet.pdf";
    const ToolRun r = runTool({"sheet", xml.string(), "--pictures", (dir_ / "pictures").string(),
                               "--output", pdf.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(pdf, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(text.rfind("%PDF-1.4", 0), 0u);
    const std::size_t startxref = text.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t xref = std::stoul(text.substr(startxref + 10));
    ASSERT_EQ(text.compare(xref, 4, "xref"), 0);
    std::istringstream table(text.substr(xref + 5));
    int first = 0, count = 0;
    table >> first >> count;
    ASSERT_GT(count, 5);
    std::string offset, generation, kind;
    table >> offset >> generation >> kind;  // the free entry
    for (int o = 1; o < count; ++o) {
        table >> offset >> generation >> kind;
        const std::string header = std::to_string(o) + " 0 obj";
        EXPECT_EQ(text.compare(std::stoul(offset), header.size(), header), 0) << "object " << o;
    }
    // Both fit on one A4 page; widths in points: 80 mm = 226.77 pt, 150 mm = 425.20 pt.
    EXPECT_NE(text.find("/Count 1 "), std::string::npos);
    EXPECT_NE(text.find("/MediaBox [0 0 595.28 841.89]"), std::string::npos);
    EXPECT_NE(text.find("q 226.77 0 0 170.08 "), std::string::npos);
    EXPECT_NE(text.find("q 425.20 0 0 318.90 "), std::string::npos);
    // The JPEG files are embedded as they are.
    EXPECT_NE(text.find("/Filter /DCTDecode /Length " +
                        std::to_string(fs::file_size(dir_ / "pictures" / "1.jpg"))),
              std::string::npos);

    // A target wider than the page cannot be printed.
    ASSERT_EQ(runTool({"build", "--output", xml.string(), "--views", "8",
                       "1=" + picture("1.jpg") + "@0.3"})
                  .code,
              0);
    const ToolRun tooWide = runTool({"sheet", xml.string(), "--pictures",
                                     (dir_ / "pictures").string(), "--output", pdf.string()});
    EXPECT_EQ(tooWide.code, 1);
    EXPECT_NE(tooWide.err.find("does not fit on the page"), std::string::npos);
}

}  // namespace
