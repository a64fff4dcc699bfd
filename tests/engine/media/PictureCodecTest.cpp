#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSounds.h"
#include "engine/Log.h"
#include "engine/media/PictureCodec.h"

using engine::Color;
using engine::Picture;

namespace {

// Four colour blocks with alpha falling off to the right, so channel order, row order and
// alpha are all visible.
Picture testPattern(int width, int height) {
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            const Color base = bottom ? (right ? Color{255, 255, 0} : Color{0, 0, 255})
                                      : (right ? Color{0, 255, 0} : Color{255, 0, 0});
            p.set(x, y, {base.r, base.g, base.b, static_cast<std::uint8_t>(255 - x * 200 / width)});
        }
    return p;
}

std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("globelens-media-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace

TEST(PictureCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
    const Picture original = testPattern(37, 21);  // odd sizes catch row-stride slips
    const std::vector<std::uint8_t> png = encodePng(original);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
    EXPECT_EQ(png[3], 'G');
    const auto decoded = engine::decodePicture(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, original);

    const auto path = tempFile("shot.png");
    engine::savePng(original, path.string());
    const auto loaded = engine::loadPictureFile(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, original);
}

TEST(PictureCodec, JpegDecodesToItsSizeAndColours) {
    Picture opaque = testPattern(64, 48);
    for (std::size_t i = 3; i < opaque.pixels().size(); i += 4)
        opaque.pixels()[i] = 255;
    const auto jpeg = engine::encodeJpeg(opaque, 95);
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(jpeg[0], 0xff);
    EXPECT_EQ(jpeg[1], 0xd8);

    const auto decoded = engine::decodePicture(jpeg);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width(), 64);
    ASSERT_EQ(decoded->height(), 48);
    // Block centres, away from the edges where JPEG blurs.
    const struct { int x, y; } probes[] = {{16, 12}, {48, 12}, {16, 36}, {48, 36}};
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        const Color want = opaque.at(p.x, p.y);
        const Color got = decoded->at(p.x, p.y);
        EXPECT_NEAR(got.r, want.r, 12);
        EXPECT_NEAR(got.g, want.g, 12);
        EXPECT_NEAR(got.b, want.b, 12);
        EXPECT_EQ(got.a, 255);
    }
}

TEST(PictureCodec, CorruptOrMissingPicturesAreAbsent) {
    std::vector<std::uint8_t> truncatedPng = engine::encodePng(testPattern(16, 16));
    truncatedPng.resize(truncatedPng.size() / 2);
    std::vector<std::uint8_t> truncatedJpeg = engine::encodeJpeg(testPattern(16, 16));
    truncatedJpeg.resize(40);
    const std::vector<std::vector<std::uint8_t>> corrupt = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        truncatedPng,
        truncatedJpeg,
    };
    engine::ScopedLogCapture log;
    for (std::size_t i = 0; i < corrupt.size(); ++i) {
        SCOPED_TRACE(i);
        log.sink().clear();
        EXPECT_FALSE(engine::decodePicture(corrupt[i]));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(log.entries()[0].text.starts_with("picture: does not decode: "))
            << log.entries()[0].text;
    }
    log.sink().clear();
    EXPECT_FALSE(engine::loadPictureFile(tempFile("missing.png").string()));
    EXPECT_TRUE(log.entries().empty());
}

TEST(PictureCodec, EncodingRefusesWhatItCannotWrite) {
    EXPECT_THROW(engine::encodePng(Picture{}), std::runtime_error);
    EXPECT_THROW(engine::encodeJpeg(testPattern(4, 4), 101), std::invalid_argument);
    EXPECT_THROW(engine::savePng(testPattern(4, 4), "/nonexistent-dir/x.png"), std::runtime_error);
}

namespace {

std::vector<std::uint8_t> fileBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A PNG whose header declares the given size; the pixel data never comes.
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = engine::encodePng(testPattern(4, 4));
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

// A JPEG whose frame header declares the given size.
std::vector<std::uint8_t> jpegDeclaring(std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> jpeg = engine::encodeJpeg(testPattern(8, 8));
    for (std::size_t at = 2; at + 9 < jpeg.size();) {
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xc0 || marker == 0xc2) {
            jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<std::uint8_t>(height);
            jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
        at += 2 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

struct HostilePicture {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* why;
};

}  // namespace

// Formats the library would sniff for (some with huge declared sizes in a few bytes), and PNG
// and JPEG headers that declare sizes nothing should allocate for or no pixels at all.
TEST(PictureCodec, OnlyPngAndJpegOfASaneSizeDecode) {
    const HostilePicture cases[] = {
        {"Pnm", fileBytes("P6\n99999 99999\n255\n"), "neither PNG nor JPEG"},
        {"Xcf", fileBytes("gimp xcf file\0\0\0\x7f\xff\0\0\x7f\xff\0\0\0\0"),
         "neither PNG nor JPEG"},
        {"Svg", fileBytes("<svg xmlns='http://www.w3.org/2000/svg' width='9e9' height='9e9'/>"),
         "neither PNG nor JPEG"},
        {"Bmp", fileBytes("BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\xff\xff\0\0"),
         "neither PNG nor JPEG"},
        {"PngAboveTheLimit", pngHeader(8193, 1), "8193x1, above the limit of 8192x8192"},
        {"PngHuge", pngHeader(0x7fffffff, 0x7fffffff), "above the limit"},
        {"PngEmpty", pngHeader(0, 0), "the picture is empty (0x0)"},
        {"JpegAboveTheLimit", jpegDeclaring(65000, 65000), "65000x65000, above the limit"},
        {"JpegWithoutHeight", jpegDeclaring(8, 0), "the picture is empty (8x0)"},
        {"JpegWithoutFrame", fileBytes("\xff\xd8\xff\xd9"), "a JPEG without a frame header"},
        {"PngWithoutHeader", fileBytes("\x89PNG\r\n\x1a\n"), "a PNG without its header"},
    };
    engine::ScopedLogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.sink().clear();
        EXPECT_FALSE(engine::decodePicture(c.bytes));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.entries()[0].text.find(c.why), std::string::npos) << log.entries()[0].text;
        EXPECT_THROW(engine::decodePictureBytes(c.bytes), engine::PictureError);
    }
}

TEST(PictureCodec, TheSizeLimitIsASetting) {
    const int before = engine::maxPictureSide();
    engine::setMaxPictureSide(16);
    EXPECT_TRUE(engine::decodePicture(engine::encodePng(testPattern(16, 16))));
    EXPECT_THROW(engine::decodePictureBytes(engine::encodePng(testPattern(17, 2))),
                 engine::PictureError);
    EXPECT_THROW(engine::decodePictureBytes(engine::encodeJpeg(testPattern(2, 17))),
                 engine::PictureError);
    engine::setMaxPictureSide(before);
    EXPECT_THROW(engine::setMaxPictureSide(0), std::invalid_argument);
    EXPECT_TRUE(engine::decodePicture(engine::encodePng(testPattern(17, 2))));
}
