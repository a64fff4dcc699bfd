#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "ByteStream.h"
#include "Crc32.h"
#include "DatCodec.h"
#include "LogCapture.h"
#include "TargetArt.h"
#include "tracker/Dataset.h"
#include "tracker/DatasetBuilder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void writeAll(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
std::string readText(const fs::path& p) {
    const Bytes b = readAll(p);
    return std::string(b.begin(), b.end());
}
void writeText(const fs::path& p, const std::string& s) {
    writeAll(p, Bytes(s.begin(), s.end()));
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
// Makes header size and checksum match the (edited) payload again, so the damage reaches the
// parser instead of stopping at the checksum.
void reseal(Bytes& b) {
    const std::uint64_t size = b.size() - tracker::kDatHeaderBytes;
    put32(b, 12, tracker::crc32(b.data() + tracker::kDatHeaderBytes, size));
    for (int i = 0; i < 8; ++i) {
        b[16 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
}

void replaceOnce(std::string& s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
}

class DatasetFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::vector<tracker::TargetPicture> pictures;
        for (int n : {3, 17}) {
            tracker::GlobeArtOptions art;
            art.number = n;
            art.width = 320;
            art.height = 240;
            pictures.push_back({std::to_string(n), tracker::drawGlobeRegion(art), 0.05 + 0.01 * n});
        }
        tracker::BuildOptions options;
        options.analysisWidth = 320;
        options.trainingViews = 24;
        built_ = new tracker::Dataset(*tracker::buildDataset("Sample", pictures, options));
    }
    static void TearDownTestSuite() {
        delete built_;
        built_ = nullptr;
    }
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("globelens-dataset-" + std::to_string(::getpid()) + "-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        xml_ = dir_ / "Sample.xml";
        dat_ = dir_ / "Sample.dat";
        ASSERT_TRUE(built_->save(xml_));
    }
    void TearDown() override { fs::remove_all(dir_); }

    static tracker::Dataset* built_;
    fs::path dir_, xml_, dat_;
};

tracker::Dataset* DatasetFile::built_ = nullptr;

TEST_F(DatasetFile, SavedPairLoadsBackUnchanged) {
    const auto loaded = tracker::Dataset::load(xml_);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), "Sample");
    ASSERT_EQ(loaded->targets().size(), built_->targets().size());
    for (std::size_t i = 0; i < built_->targets().size(); ++i) {
        const auto& a = built_->targets()[i];
        const auto& b = loaded->targets()[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_DOUBLE_EQ(a.widthMetres, b.widthMetres);
        EXPECT_EQ(a.pictureWidth, b.pictureWidth);
        EXPECT_EQ(a.pictureHeight, b.pictureHeight);
        ASSERT_EQ(a.features.size(), b.features.size());
        for (std::size_t f = 0; f < a.features.size(); ++f) {
            EXPECT_EQ(a.features[f].x, b.features[f].x);
            EXPECT_EQ(a.features[f].y, b.features[f].y);
            EXPECT_EQ(a.features[f].octave, b.features[f].octave);
            EXPECT_EQ(a.features[f].view, b.features[f].view);
        }
        EXPECT_EQ(a.descriptors, b.descriptors);
        ASSERT_EQ(a.thumbnail.byteCount(), b.thumbnail.byteCount());
        EXPECT_EQ(0, std::memcmp(a.thumbnail.data(), b.thumbnail.data(), a.thumbnail.byteCount()));
    }
    EXPECT_EQ(loaded->trackableNames(), (std::vector<std::string>{"3", "17"}));
    // Features come from several scales and from many of the simulated views.
    std::set<int> octaves, views;
    for (const auto& f : loaded->targets()[0].features) {
        octaves.insert(f.octave);
        views.insert(f.view);
    }
    EXPECT_GE(octaves.size(), 2u);
    EXPECT_GE(views.size(), 10u);
}

struct Corruption {
    const char* what;
    std::function<void(const fs::path& xml, const fs::path& dat)> damage;
    const char* logged;
};

TEST_F(DatasetFile, DamagedPairsFailWithALogLine) {
    const std::vector<Corruption> cases = {
        {"DAT file missing", [](auto&, auto& dat) { fs::remove(dat); }, "cannot read"},
        {"XML file missing", [](auto& xml, auto&) { fs::remove(xml); }, "cannot read"},
        {"DAT shorter than its header",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             b.resize(10);
             writeAll(dat, b);
         },
         "shorter than its header"},
        {"DAT cut short",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             b.resize(b.size() - 100);
             writeAll(dat, b);
         },
         "payload size"},
        {"wrong magic",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             b[0] = 'X';
             writeAll(dat, b);
         },
         "wrong magic"},
        {"unknown version",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             put32(b, 4, 7);
             writeAll(dat, b);
         },
         "version 7"},
        {"bad checksum",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             b[b.size() / 2] ^= 0x40;
             writeAll(dat, b);
         },
         "checksum"},
        {"name longer than allowed",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             b[24] = 0xFF;
             b[25] = 0xFF;
             reseal(b);
             writeAll(dat, b);
         },
         "bad name length"},
        {"feature count overruns the file",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             // name "3" (2+1 bytes), width 8, picture size 8, thumbnail 4 + 64*48 pixels
             const std::size_t at = 24 + 3 + 8 + 8 + 4 + 64 * 48;
             put32(b, at, 90000);
             reseal(b);
             writeAll(dat, b);
         },
         "overrun"},
        {"more targets in the header than in the data",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             put32(b, 8, 3);
             writeAll(dat, b);
         },
         "unexpected end"},
        {"bytes after the last target",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             b.insert(b.end(), 16, 0);
             reseal(b);
             writeAll(dat, b);
         },
         "after its last target"},
        {"feature outside the picture",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             const std::size_t at = 24 + 3 + 8 + 8 + 4 + 64 * 48 + 4;
             const float far = 1e6f;
             std::memcpy(&b[at], &far, 4);
             reseal(b);
             writeAll(dat, b);
         },
         "outside its picture"},
        {"zero physical width",
         [](auto&, auto& dat) {
             Bytes b = readAll(dat);
             std::memset(&b[24 + 3], 0, 8);
             reseal(b);
             writeAll(dat, b);
         },
         "physical width"},
        {"XML lists a target the DAT lacks",
         [](auto& xml, auto&) {
             std::string s = readText(xml);
             replaceOnce(s, "</TrackingDataset>",
                         "<ImageTarget name=\"9\" width=\"0.1\" pixelWidth=\"10\" "
                         "pixelHeight=\"10\"/></TrackingDataset>");
             writeText(xml, s);
         },
         "XML lists 3 targets"},
        {"XML and DAT name a target differently",
         [](auto& xml, auto&) {
             std::string s = readText(xml);
             replaceOnce(s, "name=\"17\"", "name=\"18\"");
             writeText(xml, s);
         },
         "in the XML but"},
        {"XML and DAT disagree on a picture size",
         [](auto& xml, auto&) {
             std::string s = readText(xml);
             replaceOnce(s, "pixelWidth=\"320\"", "pixelWidth=\"321\"");
             writeText(xml, s);
         },
         "picture sizes"},
        {"XML and DAT disagree on a width",
         [](auto& xml, auto&) {
             std::string s = readText(xml);
             replaceOnce(s, "width=\"0.08\"", "width=\"0.09\"");
             writeText(xml, s);
         },
         "different widths"},
        {"XML not closed",
         [](auto& xml, auto&) {
             std::string s = readText(xml);
             replaceOnce(s, "</TrackingDataset>", "");
             writeText(xml, s);
         },
         "not closed"},
        {"XML of another kind",
         [](auto& xml, auto&) { writeText(xml, "<?xml version=\"1.0\"?><Scene/>"); },
         "expected <TrackingDataset>"},
        {"XML width not a number",
         [](auto& xml, auto&) {
             std::string s = readText(xml);
             replaceOnce(s, "width=\"0.08\"", "width=\"wide\"");
             writeText(xml, s);
         },
         "not a number"},
        {"XML empty", [](auto& xml, auto&) { writeText(xml, ""); }, "root element"},
        {"XML attribute given twice",
         [](auto& xml, auto&) {
             std::string s = readText(xml);
             replaceOnce(s, "name=\"17\"", "name=\"17\" width=\"1\" name=\"17\"");
             writeText(xml, s);
         },
         "attribute 'name' given twice"},
        // Each was checked against all the ones before it: 160,000 of them took most of a
        // minute.
        {"XML with 160,000 attributes on one element",
         [](auto& xml, auto&) {
             std::string s = readText(xml);
             std::string many;
             for (int i = 0; i < 160000; ++i)
                 many += " a" + std::to_string(i) + "=\"\"";
             replaceOnce(s, "<TrackingDataset", "<TrackingDataset" + many);
             writeText(xml, s);
         },
         "more than 256 attributes"},
        {"XML with 100,000 elements",
         [](auto& xml, auto&) {
             std::string s = readText(xml);
             std::string many;
             for (int i = 0; i < 100000; ++i)
                 many += "<x/>";
             replaceOnce(s, "</TrackingDataset>", many + "</TrackingDataset>");
             writeText(xml, s);
         },
         "more than 65536 elements"},
    };
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(built_->save(xml_));
        c.damage(xml_, dat_);
        LogCapture log;
        EXPECT_FALSE(tracker::Dataset::load(xml_));
        ASSERT_EQ(log.lines().size(), 1u) << log.all();
        EXPECT_TRUE(log.contains(c.logged)) << log.all();
        EXPECT_TRUE(log.contains(xml_.string())) << log.all();
    }
}

// Truncated at every kind of place, and damaged behind a valid checksum: loading must fail
// or succeed cleanly, never read outside the file (run under the sanitizers).
TEST_F(DatasetFile, RandomDamageNeverCrashes) {
    const Bytes original = readAll(dat_);
    std::mt19937 random(1234);
    LogCapture log;
    for (int i = 0; i < 150; ++i) {
        Bytes b(original.begin(), original.begin() + std::uniform_int_distribution<std::size_t>(
                                                         0, original.size() - 1)(random));
        writeAll(dat_, b);
        EXPECT_FALSE(tracker::Dataset::load(xml_));
        if (b.size() > tracker::kDatHeaderBytes) {
            reseal(b);
            writeAll(dat_, b);
            EXPECT_FALSE(tracker::Dataset::load(xml_));
        }
    }
    for (int i = 0; i < 150; ++i) {
        Bytes b = original;
        const int flips = std::uniform_int_distribution<int>(1, 8)(random);
        for (int f = 0; f < flips; ++f) {
            // Mostly in the structured first part of a target record.
            const std::size_t at =
                tracker::kDatHeaderBytes +
                std::uniform_int_distribution<std::size_t>(0, 40)(random) +
                (f % 2 ? std::uniform_int_distribution<std::size_t>(0, b.size() - 70)(random) : 0);
            b[std::min(at, b.size() - 1)] = static_cast<std::uint8_t>(random());
        }
        reseal(b);
        writeAll(dat_, b);
        (void)tracker::Dataset::load(xml_);
    }
}

TEST(DatasetBuild, RefusesBadInput) {
    LogCapture log;
    tracker::GlobeArtOptions art;
    art.width = 160;
    art.height = 120;
    const tracker::Image picture = tracker::drawGlobeRegion(art);
    EXPECT_FALSE(tracker::buildTarget({"1", tracker::Image(), 0.1}));
    EXPECT_FALSE(tracker::buildTarget({"1", picture, 0.0}));
    EXPECT_FALSE(tracker::buildTarget({"", picture, 0.1}));
    EXPECT_FALSE(tracker::buildDataset("D", {{"1", picture, 0.1}, {"1", picture, 0.1}}));
    EXPECT_EQ(log.lines().size(), 4u) << log.all();
    EXPECT_TRUE(log.contains("used twice"));
}

}  // namespace
