#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Resources.h"

namespace engine {
namespace {

using test::TempFolder;
using ::testing::StartsWith;

class ResourcesTest : public ::testing::Test {
  protected:
    ResourcesTest() : assets_(outside_.path() / "assets"), resources_(assets_) {
        outside_.write("secret.json", R"({"secret": true})");
        write("File/Json/UIPlanes.json", R"({"UIPlanes": []})");
        write("File/Json/UIPlanes.json.bak", "old");
        write("File/Json/Notes.txt", "notes");
        write("File/Json/Both.txt", "txt");
        write("File/Json/Both.json", "json");
        write("File/Json/Both.xml", "xml");
        write("File/Json/Empty.json", "");
        write("File/Json/Bom.json", "\xEF\xBB\xBF{\"a\": \"\xE5\x8C\x97\"}");
        write("File/Json/Bad.json", R"({"UIPlanes": [)");
        write("Sources/BGM.wav", "wav");
        write("Sources/BGM.ogg", "ogg");
        write("Sources/Effect.WAV", "upper");
        write("Sources/JQ/Moon/1.ogg", std::string("\0\1\2\xff", 4));
        write("Pictures/Earth.jpg", "jpg");
        write("Pictures/Earth.png", "png");
        write("Pictures/Globe.jpeg", "jpeg");
        write("Scenes/Main.json", "{}");
        write("Top.txt", "top");
        std::filesystem::create_directories(assets_ / "File/Json/Folder.json");
    }

    void write(const std::string& relative, std::string_view content) {
        outside_.write(std::filesystem::path("assets") / relative, content);
    }

    std::string resolved(std::string_view path, ResourceKind kind) const {
        const auto file = resources_.resolve(path, kind);
        return file ? file->lexically_relative(assets_).string() : "(absent)";
    }

    TempFolder outside_;
    std::filesystem::path assets_;
    Resources resources_;
};

TEST_F(ResourcesTest, ResolvesByStemInTheKindsOrder) {
    struct Case {
        std::string path;
        ResourceKind kind;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"File/Json/UIPlanes", ResourceKind::Text, "File/Json/UIPlanes.json"},
        {"File/Json/Notes", ResourceKind::Text, "File/Json/Notes.txt"},
        {"File/Json/Both", ResourceKind::Text, "File/Json/Both.json"},
        {"File/Json/Both", ResourceKind::Template, "File/Json/Both.json"},
        {"Sources/BGM", ResourceKind::Audio, "Sources/BGM.ogg"},
        {"Sources/Effect", ResourceKind::Audio, "Sources/Effect.WAV"},
        {"Sources/JQ/Moon/1", ResourceKind::Audio, "Sources/JQ/Moon/1.ogg"},
        {"Pictures/Earth", ResourceKind::Picture, "Pictures/Earth.png"},
        {"Pictures/Globe", ResourceKind::Picture, "Pictures/Globe.jpeg"},
        {"Scenes/Main", ResourceKind::Scene, "Scenes/Main.json"},
        {"Top", ResourceKind::Text, "Top.txt"},
        // Present, but not as that kind.
        {"Sources/BGM", ResourceKind::Text, "(absent)"},
        {"File/Json/Notes", ResourceKind::Template, "(absent)"},
        // The stem must match exactly, and the extension is not part of the path.
        {"File/Json/uiplanes", ResourceKind::Text, "(absent)"},
        {"File/Json/UIPlanes.json", ResourceKind::Text, "(absent)"},
        {"File/Json/UI", ResourceKind::Text, "(absent)"},
        // A folder named like a resource is not one.
        {"File/Json/Folder", ResourceKind::Text, "(absent)"},
        {"File/Json", ResourceKind::Text, "(absent)"},
        {"Missing/Folder/Thing", ResourceKind::Text, "(absent)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(resolved(c.path, c.kind), c.file);
    }
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreAbsent) {
    const std::string absolute = (outside_.path() / "secret").string();
    const std::vector<std::string> paths = {
        "",
        "/",
        absolute,
        "../secret",
        "File/../../secret",
        "File/Json/../UIPlanes",
        "./File/Json/UIPlanes",
        "File/./Json/UIPlanes",
        "File//Json/UIPlanes",
        "File/Json/",
        "File\\Json\\UIPlanes",
        "..\\secret",
        std::string("File/Json/UIPlanes\0", 19),
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::isValidPath(path));
        EXPECT_EQ(resources_.resolve(path, ResourceKind::Text), std::nullopt);
        EXPECT_EQ(resources_.text(path), std::nullopt);
        EXPECT_FALSE(resources_.json(path).has_value());
    }
}

TEST_F(ResourcesTest, MissingTextIsAbsentAndEmptyTextIsEmpty) {
    EXPECT_EQ(resources_.text("File/Json/Nothing"), std::nullopt);
    EXPECT_EQ(resources_.text("File/Json/Empty"), std::optional<std::string>(""));
    EXPECT_EQ(resources_.text("File/Json/Both"), std::optional<std::string>("json"));
    // The byte order mark some editors write is not part of the text.
    EXPECT_EQ(resources_.text("File/Json/Bom"), std::optional<std::string>("{\"a\": \"北\"}"));
}

TEST_F(ResourcesTest, BytesAreReadUnchanged) {
    EXPECT_EQ(resources_.bytes("Sources/JQ/Moon/1", ResourceKind::Audio),
              (std::vector<std::uint8_t>{0, 1, 2, 0xff}));
    EXPECT_EQ(resources_.bytes("Sources/JQ/Moon/2", ResourceKind::Audio), std::nullopt);
    // Bytes are not text: the byte order mark stays.
    const auto bom = resources_.bytes("File/Json/Bom", ResourceKind::Text);
    ASSERT_TRUE(bom.has_value());
    EXPECT_EQ(std::string(bom->begin(), bom->end()), "\xEF\xBB\xBF{\"a\": \"北\"}");
}

TEST_F(ResourcesTest, JsonIsParsedUnderTheResourcePath) {
    const auto planes = resources_.json("File/Json/UIPlanes");
    ASSERT_TRUE(planes.has_value());
    EXPECT_TRUE(requireArray(planes->rootObject(), "UIPlanes").empty());
    EXPECT_EQ(requireString(resources_.json("File/Json/Bom")->rootObject(), "a"), "北");
    EXPECT_FALSE(resources_.json("File/Json/Nothing").has_value());
    try {
        resources_.json("File/Json/Bad");
        FAIL() << "malformed JSON parsed";
    } catch (const JsonError& e) {
        EXPECT_THAT(e.what(), StartsWith("File/Json/Bad: malformed JSON ("));
    }
}

TEST_F(ResourcesTest, FolderListingsAreCachedUntilRefresh) {
    ASSERT_EQ(resources_.text("File/Json/Late"), std::nullopt);
    write("File/Json/Late.json", "late");
    EXPECT_EQ(resources_.text("File/Json/Late"), std::nullopt);
    resources_.refresh();
    EXPECT_EQ(resources_.text("File/Json/Late"), std::optional<std::string>("late"));
}

}  // namespace
}  // namespace engine
