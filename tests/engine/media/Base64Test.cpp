#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/Base64.h"

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

}  // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},  // the two symbols beyond letters and digits
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(engine::base64Encode(bytesOf(plain)), encoded);
        EXPECT_EQ(engine::base64Decode(encoded), bytesOf(plain));
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(i));
    for (std::size_t n = 253; n <= 256; ++n) {
        const std::vector<std::uint8_t> part(all.begin(), all.begin() + n);
        EXPECT_EQ(engine::base64Decode(engine::base64Encode(part)), part) << n;
    }
}

TEST(Base64, SkipsWhiteSpaceAnywhere) {
    EXPECT_EQ(engine::base64Decode(" Zm9v\r\nYmFy\t"), bytesOf("foobar"));
    EXPECT_EQ(engine::base64Decode("Zm 9v Yg = =\n"), bytesOf("foob"));
    EXPECT_EQ(engine::base64Decode(" \n "), bytesOf(""));
    // Unused low bits of the last symbol are not checked.
    EXPECT_EQ(engine::base64Decode("Zh=="), bytesOf("f"));
}

TEST(Base64, RejectsMalformedText) {
    const std::pair<const char*, const char*> bad[] = {
        {"Zm9v!mFy", "invalid character '!' at offset 4"},
        {"Zm9v-_==", "invalid character '-'"},  // URL-safe alphabet is not accepted
        {"Zm9", "not a multiple of four"},
        {"Zm9vY", "not a multiple of four"},
        {"Zg=", "not a multiple of four"},
        {"Z===", "misplaced padding"},
        {"====", "misplaced padding"},
        {"Zm9v=", "misplaced padding"},
        {"Zm8==", "misplaced padding"},
        {"Zg=A", "data after padding"},
        {"Zg==Zg==", "data after padding"},
        {"Zm9v\x80", "invalid character byte 0x80"},
    };
    for (const auto& [text, reason] : bad) {
        SCOPED_TRACE(text);
        try {
            engine::base64Decode(text);
            ADD_FAILURE() << "accepted";
        } catch (const engine::Base64Error& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}
