#include <gtest/gtest.h>

#include "engine/net/UrlEncoding.h"

using engine::net::FormFields;

TEST(UrlEncoding, KeepsOnlyUnreservedBytesAndEncodesUtf8ByteByByte) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"Beijing-2024_v1.5~x", "Beijing-2024_v1.5~x"},
        {"a b", "a%20b"},
        {"北京", "%E5%8C%97%E4%BA%AC"},
        {"&=+/?#%@:", "%26%3D%2B%2F%3F%23%25%40%3A"},
        {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::net::urlEncode(c.in), c.out) << c.in;
}

TEST(UrlEncoding, FormEncodingJoinsPairsInOrderWithPlusForSpace) {
    const struct {
        FormFields fields;
        std::string out;
    } cases[] = {
        {{}, ""},
        {{{"city", "上海市"}}, "city=%E4%B8%8A%E6%B5%B7%E5%B8%82"},
        {{{"q", "a b&c=d+e"}, {"q", ""}, {"", "x"}}, "q=a+b%26c%3Dd%2Be&q=&=x"},
        {{{"名 字", "São Paulo"}}, "%E5%90%8D+%E5%AD%97=S%C3%A3o+Paulo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::net::formEncode(c.fields), c.out) << c.out;
}

TEST(UrlEncoding, LoggableUrlKeepsOnlySchemeHostAndPort) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"https://api.example.test/v2.5/KEY1234567890abc/116.4,39.9/daily.json",
         "https://api.example.test"},
        {"https://user:secret@host.test:8443/p?token=abc#frag", "https://host.test:8443"},
        {"http://127.0.0.1:5000?key=1", "http://127.0.0.1:5000"},
        {"https://[::1]:443/x", "https://[::1]:443"},
        {"host.test/path", "host.test"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::net::loggableUrl(c.in), c.out) << c.in;
}
