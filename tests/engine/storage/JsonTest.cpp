#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const JsonError& e) {
        return e.what();
    }
    return "(no JsonError)";
}

// A view into a temporary document would dangle as soon as the statement ends.
template <typename Document>
concept RootOfTemporary = requires(Document&& document) {
    std::move(document).root();
};
static_assert(!RootOfTemporary<JsonDocument>);
static_assert(!RootOfTemporary<const JsonDocument>);

TEST(JsonDocument, MalformedTextNamesTheSource) {
    const std::vector<std::string> texts = {
        "",
        "{",
        R"({"Plane": })",
        R"({"Plane" "Main"})",
        R"([1, 2)",
        R"({"a": 1} trailing)",
        R"({'a': 1})",
        "{\"a\": \"\xff\xfe\"}",  // not UTF-8
        R"({"a": "unterminated})",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THAT(errorOf([&] { JsonDocument::parse(text, "File/Json/UIPlanes"); }),
                    StartsWith("File/Json/UIPlanes: malformed JSON ("));
    }
}

TEST(JsonDocument, ViewsStayValidWhenTheDocumentMoves) {
    auto document = JsonDocument::parse(R"({"UIPlanes": [{"Plane": "Main"}]})", "src");
    const auto planes = requireArray(document.rootObject(), "UIPlanes");
    const JsonDocument moved = std::move(document);
    std::vector<std::string> names;
    for (const auto plane : planes)
        names.emplace_back(requireString(plane.asObject(), "Plane"));
    EXPECT_EQ(names, std::vector<std::string>{"Main"});
    EXPECT_EQ(moved.source(), "src");
}

// Parsers are handed on from destroyed documents; never from live ones.
TEST(JsonDocument, LiveDocumentsKeepTheirOwnContent) {
    auto first = std::make_unique<JsonDocument>(JsonDocument::parse(R"({"n": "first"})", "a"));
    const auto second = JsonDocument::parse(R"({"n": "second"})", "b");
    const auto secondRoot = second.rootObject();
    first.reset();
    const auto third = JsonDocument::parse(R"({"n": "third", "more": [1, 2, 3]})", "c");
    JsonDocument::releaseSpareParser();
    const auto fourth = JsonDocument::parse(R"({"n": "fourth"})", "d");
    EXPECT_EQ(requireString(secondRoot, "n"), "second");
    EXPECT_EQ(requireString(third.rootObject(), "n"), "third");
    EXPECT_EQ(requireString(fourth.rootObject(), "n"), "fourth");
    EXPECT_THROW(JsonDocument::parse("{", "e"), JsonError);
    const auto fifth = JsonDocument::parse(R"({"n": "fifth"})", "f");
    EXPECT_EQ(requireString(fifth.rootObject(), "n"), "fifth");
    EXPECT_EQ(requireString(third.rootObject(), "n"), "third");
}

TEST(JsonDocument, PaddedAndCopiedInputsParseAlike) {
    const std::string text = R"({"JQs": [{"index": 1}, {"index": "2"}]})";
    std::string padded = text;
    padded.reserve(text.size() + JsonDocument::padding);
    const auto fromPadded = JsonDocument::parsePadded(padded, padded.capacity(), "src");
    // A buffer without spare capacity falls back to a copy instead of reading past its end.
    const auto fromShort = JsonDocument::parsePadded(text, text.size(), "src");
    for (const auto* document : {&fromPadded, &fromShort}) {
        const auto entries = requireArray(document->rootObject(), "JQs");
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(requireText(entries.at(1).asObject(), "index"), "2");
    }
}

// The table reader of the UI planes, the way app code walks a table.
TEST(JsonAccessors, MissingMemberNamesKeyAndElement) {
    const auto document = JsonDocument::parse(R"({"UIPlanes": [
        {"Plane": "Main", "Path": "UI/Main"},
        {"Plane": "Load", "Path": "UI/Load"},
        {"Plane": "Choose", "Path": "UI/Choose"},
        {"Plane": "JQ"}
    ]})",
                                              "File/Json/UIPlanes");
    int read = 0;
    const auto message = errorOf([&] {
        for (const auto plane : requireArray(document.rootObject(), "UIPlanes")) {
            const auto entry = plane.asObject();
            requireString(entry, "Plane");
            requireString(entry, "Path");
            ++read;
        }
    });
    EXPECT_EQ(message, R"(File/Json/UIPlanes: missing "Path" in UIPlanes[3])");
    EXPECT_EQ(read, 3);
    EXPECT_EQ(errorOf([&] { requireArray(document.rootObject(), "Planes"); }),
              R"(File/Json/UIPlanes: missing "Planes" in the root)");
}

TEST(JsonAccessors, WrongTypesNameThePlaceAndBothTypes) {
    const auto document = JsonDocument::parse(R"({
        "list": [{"Plane": 7, "n": 1.5, "big": 18446744073709551615, "flag": "yes"}],
        "table": {"inner": {"deep": null}},
        "lat": "north"
    })",
                                              "t");
    const auto root = document.rootObject();
    const auto entry = requireArray(root, "list").at(0).asObject();
    const auto deep = requireObject(requireObject(root, "table"), "inner");
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[&] { requireString(entry, "Plane"); }, "t: list[0].Plane is a number, expected a string"},
        {[&] { requireArray(root, "table"); }, "t: table is an object, expected an array"},
        {[&] { requireObject(root, "list"); }, "t: list is an array, expected an object"},
        {[&] { requireNumber(entry, "flag"); }, "t: list[0].flag is a string, expected a number"},
        {[&] { requireBool(entry, "flag"); }, "t: list[0].flag is a string, expected a boolean"},
        {[&] { requireInteger(entry, "n"); }, "t: list[0].n is not a whole number"},
        {[&] { requireInteger(entry, "big"); }, "t: list[0].big is too large for a 64-bit integer"},
        {[&] { requireText(deep, "deep"); },
         "t: table.inner.deep is null, expected a string or a number"},
        {[&] { requireFloat(root, "lat"); }, "t: lat is \"north\", expected a 32-bit float"},
        {[&] { document.rootArray(); }, "t: the root is an object, expected an array"},
        {[&] { requireArray(root, "list").at(5); }, "t: list has no element 5 (size 1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.read), c.message);
}

TEST(JsonAccessors, NumberOrStringKeysReadAsTheSameText) {
    const auto document = JsonDocument::parse(R"([
        {"index": 7}, {"index": "7"}, {"index": 7.0}, {"index": -3}, {"index": 2.5},
        {"index": 18446744073709551615}, {"index": "地球"}, {"index": ""}
    ])",
                                              "File/Json/JQ");
    std::vector<std::string> keys;
    for (const auto entry : document.rootArray())
        keys.push_back(requireText(entry.asObject(), "index"));
    EXPECT_EQ(keys, (std::vector<std::string>{"7", "7", "7", "-3", "2.5", "18446744073709551615",
                                              "地球", ""}));
}

TEST(JsonAccessors, CoordinatesReadFromNumbersOrNumericText) {
    const auto document = JsonDocument::parse(R"([
        {"lat": 39.9042, "ok": true}, {"lat": "39.9042", "ok": true}, {"lat": "-0.1", "ok": true},
        {"lat": 116, "ok": true}, {"lat": "1e3", "ok": true},
        {"lat": " 39.9", "ok": false}, {"lat": "39,9", "ok": false}, {"lat": "39.9x", "ok": false},
        {"lat": "", "ok": false}, {"lat": "nan", "ok": false}, {"lat": "inf", "ok": false},
        {"lat": 1e39, "ok": false}, {"lat": "1e39", "ok": false}, {"lat": [1], "ok": false}
    ])",
                                              "File/Json/ChinaCity");
    const std::vector<float> expected = {39.9042f, 39.9042f, -0.1f, 116.0f, 1000.0f};
    std::size_t good = 0;
    for (const auto value : document.rootArray()) {
        const auto entry = value.asObject();
        SCOPED_TRACE(value.path());
        if (requireBool(entry, "ok")) {
            ASSERT_LT(good, expected.size());
            // Text is parsed straight to float: bit-equal to the float literal.
            EXPECT_EQ(requireFloat(entry, "lat"), expected[good++]);
        } else {
            EXPECT_THAT(errorOf([&] { requireFloat(entry, "lat"); }),
                        StartsWith("File/Json/ChinaCity: " + value.path() + ".lat "));
        }
    }
    EXPECT_EQ(good, expected.size());
    EXPECT_DOUBLE_EQ(document.rootArray().at(1).asObject().require("lat").asNumeric(), 39.9042);
}

TEST(JsonAccessors, OptionalStringIsAbsentOnlyWhenMissingOrNull) {
    const auto document =
        JsonDocument::parse(R"({"name": "南极", "none": null, "number": 3})", "src");
    const auto root = document.rootObject();
    EXPECT_EQ(optionalString(root, "name"), std::optional<std::string_view>("南极"));
    EXPECT_EQ(optionalString(root, "missing"), std::nullopt);
    EXPECT_EQ(optionalString(root, "none"), std::nullopt);
    EXPECT_EQ(errorOf([&] { optionalString(root, "number"); }),
              "src: number is a number, expected a string");
}

TEST(JsonAccessors, ChineseTextRoundTripsFromRawAndEscapedForms) {
    const auto document = JsonDocument::parse(
        R"({"城市": "北京市", "escaped": "\u5317\u4eac\u5e02", "emoji": "\ud83c\udf0f 地球"})",
        "File/Json/ChinaCity");
    const auto root = document.rootObject();
    EXPECT_EQ(requireString(root, "城市"), "北京市");
    EXPECT_EQ(requireString(root, "escaped"), "北京市");
    EXPECT_EQ(requireString(root, "emoji"), "🌏 地球");
    EXPECT_EQ(errorOf([&] { requireString(root, "区"); }),
              R"(File/Json/ChinaCity: missing "区" in the root)");
}

TEST(JsonAccessors, MembersIterateInDocumentOrderWithPaths) {
    const auto document = JsonDocument::parse(R"({"a": {"z": 1, "y": "2", "x": [3]}})", "src");
    std::vector<std::string> seen;
    for (const auto& [key, value] : requireObject(document.rootObject(), "a"))
        seen.push_back(std::string(key) + "=" + value.path() + ":" + value.typeName());
    EXPECT_EQ(seen,
              (std::vector<std::string>{"z=a.z:a number", "y=a.y:a string", "x=a.x:an array"}));
}

}  // namespace
}  // namespace engine
