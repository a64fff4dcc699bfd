#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "app/ar/DatasetSettings.h"
#include "engine/Resources.h"
#include "testsupport/TempDir.h"

using globelens::datasetServerOrigin;
using globelens::DatasetSettings;

TEST(DatasetSettings, ServerTextsGiveAnHttpsOrigin) {
    const std::pair<const char*, const char*> accepted[] = {
        {"bucket.example.com", "https://bucket.example.com"},
        {" bucket.example.com\n", "https://bucket.example.com"},
        {"127.0.0.1:8443", "https://127.0.0.1:8443"},
        {"[::1]:8443", "https://[::1]:8443"},
        {"https://bucket.example.com/", "https://bucket.example.com"},
        {"HTTPS://b.example.com:443", "https://b.example.com:443"},
        {"", ""},
    };
    for (const auto& [text, origin] : accepted)
        EXPECT_EQ(datasetServerOrigin(text), origin) << text;
    for (const char* refused :
         {"http://bucket.example.com", "ftp://b", "b.example.com/Uploads", "user@b.example.com",
          "b.example.com:", "b.example.com:99999x", "https://", "b.example.com?x=1"})
        EXPECT_THROW(datasetServerOrigin(refused), std::invalid_argument) << refused;
}

TEST(DatasetSettings, OptionBeatsEnvironmentBeatsPackagedFile) {
    testsupport::TempDir assets;
    std::filesystem::create_directories(assets.path() / "File/Json");
    std::ofstream(assets.path() / "File/Json/Settings.json")
        << R"({"DatasetServer": "packaged.example"})";
    engine::Resources resources(assets.path());
    ::unsetenv(DatasetSettings::kServerVariable);

    auto settings = DatasetSettings::resolve(resources, "/data");
    EXPECT_EQ(settings.server, "https://packaged.example");
    EXPECT_EQ(settings.datasetFolder(), std::filesystem::path("/data/ARDatasets"));
    EXPECT_EQ(settings.url("/Uploads/Quorvane.xml"),
              "https://packaged.example/Uploads/Quorvane.xml");

    ::setenv(DatasetSettings::kServerVariable, "env.example:8443", 1);
    EXPECT_EQ(DatasetSettings::resolve(resources, "/data").server, "https://env.example:8443");
    EXPECT_EQ(DatasetSettings::resolve(resources, "/data", "option.example").server,
              "https://option.example");
    ::setenv(DatasetSettings::kServerVariable, "http://env.example", 1);
    EXPECT_THROW(DatasetSettings::resolve(resources, "/data"), std::invalid_argument);
    ::unsetenv(DatasetSettings::kServerVariable);

    testsupport::TempDir empty;
    EXPECT_EQ(DatasetSettings::resolve(engine::Resources(empty.path()), "/data").server, "");
}

TEST(DatasetSettings, PackagedFileNamesAnHttpsServer) {
    engine::Resources resources(GLOBELENS_ASSETS_DIR);
    ::unsetenv(DatasetSettings::kServerVariable);
    EXPECT_TRUE(DatasetSettings::resolve(resources, "/data").server.starts_with("https://"));
}
