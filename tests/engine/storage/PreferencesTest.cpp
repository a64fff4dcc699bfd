#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace engine {
namespace {

using test::readAll;
using test::TempFolder;
using ::testing::HasSubstr;

struct SimulatedCrash : std::runtime_error {
    SimulatedCrash() : std::runtime_error("simulated crash") {}
};

class PreferencesTest : public ::testing::Test {
  protected:
    // The store folder does not exist yet: the first write creates it.
    std::filesystem::path folder() const { return temp_.path() / "data" / "GlobeLens"; }
    std::filesystem::path file() const { return folder() / "preferences.json"; }
    std::filesystem::path aside(int n) const {
        return folder() / ("preferences.json.broken-" + std::to_string(n));
    }
    Preferences open() const { return Preferences(folder()); }

    TempFolder temp_;
};

TEST_F(PreferencesTest, FirstRunHasNoKeysAndGettersGiveTheirDefaults) {
    const auto preferences = open();
    EXPECT_FALSE(preferences.hasKey("Audio"));
    EXPECT_EQ(preferences.getInt("Audio", 1), 1);
    EXPECT_EQ(preferences.getFloat("Scale", 0.5f), 0.5f);
    EXPECT_EQ(preferences.getString("Choose", "JQ"), "JQ");
    EXPECT_FALSE(std::filesystem::exists(folder()));
}

TEST_F(PreferencesTest, ValuesPersistAcrossRuns) {
    {
        auto preferences = open();
        preferences.setInt("Audio", 0);
        preferences.setInt("Question", 17);
        preferences.setString("Choose", "JQ");
        preferences.setFloat("Volume", 0.75f);
    }
    const auto preferences = open();
    EXPECT_EQ(preferences.size(), 4u);
    EXPECT_EQ(preferences.getInt("Audio", 1), 0);
    EXPECT_EQ(preferences.getInt("Question", 1), 17);
    EXPECT_EQ(preferences.getString("Choose"), "JQ");
    EXPECT_EQ(preferences.getFloat("Volume"), 0.75f);
}

TEST_F(PreferencesTest, StoreFileIsVersionedTypedJson) {
    auto preferences = open();
    preferences.setInt("Audio", 1);
    preferences.setString("Choose", "J\"Q");
    preferences.setFloat("Scale", 0.5f);
    EXPECT_EQ(readAll(file()), R"({
  "version": 1,
  "values": {
    "Audio": {"int": 1},
    "Choose": {"text": "J\"Q"},
    "Scale": {"float": 0.5}
  }
}
)");
    preferences.deleteKey("Audio");
    preferences.deleteKey("Choose");
    preferences.deleteKey("Scale");
    EXPECT_EQ(readAll(file()), "{\n  \"version\": 1,\n  \"values\": {}\n}\n");
}

TEST_F(PreferencesTest, AwkwardKeysAndTextsRoundTrip) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"Choose", "北京市朝阳区"},
        {"语言", "中文"},
        {"emoji 🌏", "🌏🌍🌎"},
        {"quote\"d", "a \"quoted\" text"},
        {"new\nline", "two\nlines\r\n"},
        {"back\\slash", "C:\\path\\"},
        {"tab\tand\x01control\x1f", "\b\f\t\x7f"},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"", "empty key"},
        {"empty value", ""},
        {"combining",
         "e\xCC\x81 \xE2\x80\xA8 \xE2\x80\xA9"},  // e + acute, line/paragraph separators
    };
    {
        auto preferences = open();
        for (const auto& [key, value] : entries)
            preferences.setString(key, value);
    }
    const auto preferences = open();
    EXPECT_EQ(preferences.size(), entries.size());
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(preferences.hasKey(key));
        EXPECT_EQ(preferences.getString(key, "(missing)"), value);
    }
}

TEST_F(PreferencesTest, NumbersRoundTripBitForBit) {
    const std::vector<float> floats = {
        0.1f,
        -0.0f,
        0.0f,
        1.0f / 3.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        16777217.0f,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
    };
    const std::vector<std::int32_t> ints = {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    {
        auto preferences = open();
        for (std::size_t i = 0; i < floats.size(); ++i)
            preferences.setFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < ints.size(); ++i)
            preferences.setInt("i" + std::to_string(i), ints[i]);
    }
    const auto preferences = open();
    for (std::size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(floats[i]);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(preferences.getFloat("f" + std::to_string(i), 7)),
                  std::bit_cast<std::uint32_t>(floats[i]));
    }
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(preferences.getInt("i" + std::to_string(i), 7), ints[i]);
}

TEST_F(PreferencesTest, ASetterReplacesAValueOfAnotherType) {
    auto preferences = open();
    preferences.setInt("Question", 5);
    preferences.setString("Question", "five");
    EXPECT_EQ(preferences.getInt("Question", -1), -1);
    EXPECT_EQ(preferences.getString("Question"), "five");
    {
        const auto reloaded = open();
        EXPECT_EQ(reloaded.getInt("Question", -1), -1);
        EXPECT_EQ(reloaded.getFloat("Question", -1), -1);
        EXPECT_EQ(reloaded.getString("Question"), "five");
    }
    preferences.setFloat("Question", 5.5f);
    const auto reloaded = open();
    EXPECT_EQ(reloaded.getString("Question", "none"), "none");
    EXPECT_EQ(reloaded.getFloat("Question"), 5.5f);
    // An int is not read as a float either: the type is part of the value.
    preferences.setInt("Question", 6);
    EXPECT_EQ(open().getFloat("Question", -1), -1);
}

TEST_F(PreferencesTest, DeletedKeysStayDeleted) {
    auto preferences = open();
    preferences.setInt("Auth", 1);
    preferences.setInt("Earth", 2);
    preferences.deleteKey("Auth");
    preferences.deleteKey("Missing");
    const auto reloaded = open();
    EXPECT_FALSE(reloaded.hasKey("Auth"));
    EXPECT_EQ(reloaded.getInt("Earth"), 2);
}

TEST_F(PreferencesTest, CrashBeforeTheRenameKeepsTheOldValue) {
    {
        auto preferences = open();
        preferences.setInt("Audio", 1);
        preferences.setWriteHook([](Preferences::WriteStep step) {
            if (step == Preferences::WriteStep::TempFileSynced)
                throw SimulatedCrash();
        });
        EXPECT_THROW(preferences.setInt("Audio", 0), SimulatedCrash);
        // The crash left the complete temporary file behind.
        EXPECT_TRUE(std::filesystem::exists(folder() / "preferences.json.tmp"));
    }
    const ScopedLogCapture log;
    const auto reloaded = open();
    EXPECT_EQ(reloaded.getInt("Audio", -1), 1);
    EXPECT_FALSE(std::filesystem::exists(folder() / "preferences.json.tmp"));
    EXPECT_FALSE(std::filesystem::exists(aside(1)));
    EXPECT_TRUE(log.contains(LogLevel::Info, "preferences: removed the unfinished write " +
                                                 (folder() / "preferences.json.tmp").string()));
}

TEST_F(PreferencesTest, CrashAfterTheRenameHasTheNewValue) {
    {
        auto preferences = open();
        preferences.setInt("Audio", 1);
        preferences.setWriteHook([](Preferences::WriteStep step) {
            if (step == Preferences::WriteStep::Renamed)
                throw SimulatedCrash();
        });
        EXPECT_THROW(preferences.setInt("Audio", 0), SimulatedCrash);
    }
    const auto reloaded = open();
    EXPECT_EQ(reloaded.getInt("Audio", -1), 0);
    EXPECT_FALSE(std::filesystem::exists(folder() / "preferences.json.tmp"));
}

TEST_F(PreferencesTest, UnchangedValuesAreNotRewritten) {
    auto preferences = open();
    preferences.setInt("Audio", 1);
    preferences.setFloat("Zero", 0.0f);
    int writes = 0;
    preferences.setWriteHook([&](Preferences::WriteStep step) {
        if (step == Preferences::WriteStep::Renamed)
            ++writes;
    });
    preferences.setInt("Audio", 1);
    EXPECT_EQ(writes, 0);
    preferences.setFloat("Audio", 1.0f);  // same number, other type
    EXPECT_EQ(writes, 1);
    preferences.setFloat("Zero", -0.0f);  // equal as numbers, not as stored values
    EXPECT_EQ(writes, 2);
}

TEST_F(PreferencesTest, UnreadableStoresAreMovedAsideAndDefaultsUsed) {
    const std::string valid = R"({"version": 1, "values": {"Audio": {"int": 0}}})";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"empty", ""},
        {"garbage", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
        {"not utf-8", "{\"version\": 1, \"values\": {\"\xff\": {\"int\": 0}}}"},
        {"root array", "[1, 2]"},
        {"no version", R"({"values": {}})"},
        {"future version", R"({"version": 2, "values": {}})"},
        {"version as text", R"({"version": "1", "values": {}})"},
        {"values as array", R"({"version": 1, "values": []})"},
        {"int as text", R"({"version": 1, "values": {"Audio": {"int": "0"}}})"},
        {"int with fraction", R"({"version": 1, "values": {"Audio": {"int": 0.5}}})"},
        {"int out of range", R"({"version": 1, "values": {"Audio": {"int": 2147483648}}})"},
        {"float as bool", R"({"version": 1, "values": {"Scale": {"float": true}}})"},
        {"float beyond 32 bits", R"({"version": 1, "values": {"Scale": {"float": 1e300}}})"},
        {"float word", R"({"version": 1, "values": {"Scale": {"float": "big"}}})"},
        {"text as number", R"({"version": 1, "values": {"Choose": {"text": 12}}})"},
        {"bare value", R"({"version": 1, "values": {"Audio": 1}})"},
        {"unknown type", R"({"version": 1, "values": {"Audio": {"bool": true}}})"},
        {"two types", R"({"version": 1, "values": {"Audio": {"int": 1, "text": "1"}}})"},
        {"no type", R"({"version": 1, "values": {"Audio": {}}})"},
        {"key twice", R"({"version": 1, "values": {"A": {"int": 1}, "A": {"int": 2}}})"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(folder());
        temp_.write(file().lexically_relative(temp_.path()), content);

        const ScopedLogCapture log;
        auto preferences = open();
        EXPECT_EQ(preferences.size(), 0u);
        EXPECT_EQ(preferences.getInt("Audio", 1), 1);
        // The broken store is kept, unchanged, for whoever wants to look at it.
        EXPECT_FALSE(std::filesystem::exists(file()));
        EXPECT_EQ(readAll(aside(1)), content);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        EXPECT_THAT(log.entries()[0].text, HasSubstr("preferences: unreadable store ("));
        EXPECT_THAT(log.entries()[0].text, HasSubstr("moved it to " + aside(1).string()));

        // The run goes on: the next write makes a good store again.
        preferences.setInt("Audio", 0);
        EXPECT_EQ(open().getInt("Audio", 1), 0);
    }
}

TEST_F(PreferencesTest, ErrorLineSaysWhatIsWrongWhere) {
    temp_.write(file().lexically_relative(temp_.path()),
                R"({"version": 1, "values": {"Audio": {"int": "0"}}})");
    const ScopedLogCapture log;
    open();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "preferences: unreadable store (" + file().string() +
                                 ": values.Audio.int is a string, expected a whole number); "
                                 "moved it to " +
                                 aside(1).string() + ", continuing with defaults"));
}

TEST_F(PreferencesTest, EarlierBrokenStoresAreKept) {
    temp_.write(file().lexically_relative(temp_.path()), "first");
    open();
    temp_.write(file().lexically_relative(temp_.path()), "second");
    open();
    EXPECT_EQ(readAll(aside(1)), "first");
    EXPECT_EQ(readAll(aside(2)), "second");
}

TEST_F(PreferencesTest, InvalidUtf8IsRefusedBeforeAnythingIsWritten) {
    auto preferences = open();
    EXPECT_THROW(preferences.setString("Choose", "\xC3\x28"), std::invalid_argument);
    EXPECT_THROW(preferences.setInt("\xFF", 1), std::invalid_argument);
    EXPECT_EQ(preferences.size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(PreferencesTest, FailedWriteThrowsAndChangesNothing) {
    // A file where the store's folder should be: the folder cannot be made.
    temp_.write("data", "not a folder");
    auto preferences = open();
    EXPECT_THROW(preferences.setInt("Audio", 0), std::system_error);
    EXPECT_FALSE(preferences.hasKey("Audio"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(PreferencesTest, WithAFailureHandlerAFailedWriteKeepsTheValueAndReportsOnce) {
    temp_.write("data", "not a folder");
    auto preferences = open();
    std::vector<std::string> failures;
    preferences.setFailureHandler(
        [&](const std::system_error& e) { failures.emplace_back(e.what()); });
    preferences.setInt("Audio", 0);
    preferences.setString("Choose", "JQ");
    EXPECT_EQ(preferences.getInt("Audio", 1), 0);
    EXPECT_EQ(preferences.getString("Choose"), "JQ");
    EXPECT_TRUE(preferences.unsaved());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("data"));

    // Room again: the next write stores everything memory holds.
    std::filesystem::remove(temp_.path() / "data");
    preferences.setInt("Earth", 2);
    EXPECT_FALSE(preferences.unsaved());
    const auto again = open();
    EXPECT_EQ(again.getInt("Audio", 1), 0);
    EXPECT_EQ(again.getString("Choose"), "JQ");
    EXPECT_EQ(again.getInt("Earth", 0), 2);
    // A later failure is reported again.
    std::filesystem::create_directory(folder() / "preferences.json.tmp");
    temp_.write("data/GlobeLens/preferences.json.tmp/x", "in the way");
    preferences.setInt("Earth", 1);
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(preferences.getInt("Earth", 0), 1);
}

TEST_F(PreferencesTest, TheTemporaryFileIsNeverOpenedThroughALink) {
    auto preferences = open();
    preferences.setInt("Audio", 1);
    temp_.write("victim", "keep me");
    std::filesystem::create_symlink(temp_.path() / "victim", folder() / "preferences.json.tmp");
    preferences.setInt("Audio", 0);
    EXPECT_EQ(readAll(temp_.path() / "victim"), "keep me");
    EXPECT_EQ(open().getInt("Audio", 1), 0);
}

TEST_F(PreferencesTest, TheFolderIsPrivateAndTheStoreTheUsersOnlyWhateverTheUmask) {
    const mode_t previous = ::umask(0);
    auto preferences = open();
    preferences.setInt("Audio", 1);
    ::umask(previous);
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(folder()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder().parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace engine
