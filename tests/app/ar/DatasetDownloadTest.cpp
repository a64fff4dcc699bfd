#include <functional>

#include "ProvisioningFixture.h"

using globelens::ImageTargetManager;
using testsupport::HttpReply;

namespace {

const std::vector<std::string> kTargets{"1", "2", "15"};

using DownloadTest = ProvisioningFixture;

TEST_F(DownloadTest, FirstRunFetchesDatThenXmlStoresThemAndLoadsAndBinds) {
    serve(kTargets);
    boot();
    ASSERT_TRUE(runUntil([&] { return manager->m_isLoaded; }));

    EXPECT_EQ(requestedPaths(),
              (std::vector<std::string>{"GET /Uploads/Quorvane.dat", "GET /Uploads/Quorvane.xml"}));
    EXPECT_EQ(manager->path, folder().string());
    EXPECT_EQ(manager->m_localFilePath, localXml().string());
    EXPECT_EQ(readFile(localDat()), datasetDat());
    EXPECT_EQ(readFile(localXml()), datasetXml(kTargets));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"Quorvane.dat", "Quorvane.xml"}));

    EXPECT_EQ(backend->activeDatasetPaths(), std::vector<std::string>{localXml().string()});
    EXPECT_TRUE(backend->trackingRunning());
    ASSERT_NE(target("15"), nullptr);
    EXPECT_EQ(target("15")->node().parent(), secondSet);
    EXPECT_EQ(&target("15")->node().child(0), holder(manager->Earth2, 0));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].size(), 3u);
    EXPECT_EQ(tipShown(), "");
    // The started handler asked for continuous autofocus.
    EXPECT_EQ(backend->focusMode(), tracker::FocusMode::ContinuousAuto);
}

// Temporary names are made afresh: a link planted at one is removed, never written through.
TEST_F(DownloadTest, StoredFilesAreTheUsersOnlyAndNoLinkIsFollowed) {
    namespace fs = std::filesystem;
    serve(kTargets);
    fs::create_directories(folder());
    const fs::path victim = data.path() / "victim";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, folder() / ".Quorvane.dat.download");
    fs::create_symlink(victim, folder() / ".Quorvane.xml.download");
    boot();
    ASSERT_TRUE(runUntil([&] { return manager->m_isLoaded; }));
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_EQ(readFile(localDat()), datasetDat());
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"Quorvane.dat", "Quorvane.xml"}));
    for (const fs::path& file : {localDat(), localXml()})
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << file;
}

TEST_F(DownloadTest, ThePackagedPairServedAsIsBindsAllItsTargets) {
    const std::filesystem::path packaged = std::filesystem::path(GLOBELENS_ASSETS_DIR) / "Tracking";
    const auto dat = readFile(packaged / "Quorvane.dat");
    const auto xml = readFile(packaged / "Quorvane.xml");
    ASSERT_TRUE(dat && xml);
    server.route("/Uploads/Quorvane.dat", HttpReply::binary(*dat));
    server.route("/Uploads/Quorvane.xml", HttpReply::text(*xml, "application/xml"));
    boot();
    ASSERT_TRUE(runUntil([&] { return manager->m_isLoaded; }));
    EXPECT_EQ(readFile(localDat()), dat);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].size(), 28u);
    for (std::size_t k = 0; k < 14; ++k) {
        EXPECT_EQ(holder(manager->Earth1, k)->parent(), &target(std::to_string(k + 1))->node());
        EXPECT_EQ(holder(manager->Earth2, k)->parent(), &target(std::to_string(k + 15))->node());
    }
}

TEST_F(DownloadTest, StoredPairIsLoadedAtTheNextStartWithoutAnyRequest) {
    serve(kTargets);
    boot();
    ASSERT_TRUE(runUntil([&] { return manager->m_isLoaded; }));
    restart();
    runFrames(3);
    EXPECT_TRUE(manager->m_isLoaded);
    EXPECT_EQ(server.requests().size(), 2u);  // only the first run's
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(DownloadTest, LocalXmlWithoutDatTakesTheLocalPathFailsAndDownloadsNothing) {
    serve(kTargets);
    storeLocal(kTargets, /*withDat=*/false);
    boot();
    runFrames(5);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(manager->m_isLoaded);
    EXPECT_NE(manager->m_dataSet, nullptr);  // made for the attempt
    EXPECT_FALSE(ar->objectTracker().isActive());
    EXPECT_FALSE(backend->trackingRunning());
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(manager->GetImageTargetBehaviours().has_value());
    EXPECT_TRUE(log.contains("dataset not loaded: " + localXml().string()));
    ASSERT_TRUE(manager->failure());
    EXPECT_EQ(manager->failure()->english,
              "the stored dataset is incomplete; it is fetched again at the next start");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Quorvane.xml.broken-1"});
}

TEST_F(DownloadTest, AStoredPairThatDoesNotLoadIsMovedAsideAndFetchedAgainAtTheNextStart) {
    storeLocal(kTargets);
    // One pair was moved aside before: its names are not taken again.
    std::ofstream(folder() / "Quorvane.xml.broken-1") << "older";
    boot();
    backend->failDataset(localXml().string());
    runFrames(5);
    EXPECT_FALSE(manager->m_isLoaded);
    ASSERT_TRUE(manager->failure());
    EXPECT_EQ(manager->failure()->chinese, "保存的识别数据已损坏，下次启动时会重新获取");
    EXPECT_EQ(folderEntries(),
              (std::vector<std::string>{"Quorvane.dat.broken-2", "Quorvane.xml.broken-1",
                                        "Quorvane.xml.broken-2"}));
    EXPECT_EQ(readFile(folder() / "Quorvane.dat.broken-2"), datasetDat());

    serve(kTargets);
    restart();
    ASSERT_TRUE(runUntil([&] { return manager->m_isLoaded; }));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(manager->failure());
}

TEST_F(DownloadTest, WithoutAnEnabledArCameraNothingIsLoaded) {
    withArCamera = false;
    storeLocal(kTargets);
    boot();
    runFrames(5);
    EXPECT_FALSE(manager->m_isLoaded);
    EXPECT_EQ(manager->m_dataSet, nullptr);
    EXPECT_TRUE(ar->objectTracker().datasets().empty());
}

TEST_F(DownloadTest, AFailedFirstRunIsDownloadedAgainAtTheNextStart) {
    server.route("/Uploads/Quorvane.dat", HttpReply::withStatus(503, "SlowDown"));
    server.route("/Uploads/Quorvane.xml", HttpReply::text(datasetXml(kTargets)));
    boot();
    ASSERT_TRUE(runUntil([&] { return downloadEnded(); }));
    EXPECT_FALSE(manager->m_isLoaded);
    ASSERT_TRUE(manager->failure());
    EXPECT_TRUE(manager->failure()->english.starts_with("the download failed: "))
        << manager->failure()->english;
    EXPECT_TRUE(manager->failure()->chinese.starts_with("识别数据下载失败："));

    serve(kTargets);
    restart();
    ASSERT_TRUE(runUntil([&] { return manager->m_isLoaded; }));
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(readFile(localDat()), datasetDat());
}

TEST_F(DownloadTest, StoringFailuresAreLoggedAndNothingIsLoaded) {
    serve(kTargets);
    // A file where the folder should be.
    std::ofstream(folder()) << "not a folder";
    boot();
    ASSERT_TRUE(runUntil([&] { return downloadEnded(); }));
    EXPECT_TRUE(loggedStartingWith(engine::LogLevel::Error, "cannot create the dataset folder"));
    EXPECT_FALSE(manager->m_isLoaded);
    EXPECT_EQ(manager->m_dataSet, nullptr);  // no load attempted
}

TEST_F(DownloadTest, ADatThatCannotBeStoredLeavesNoXml) {
    serve(kTargets);
    // A busy folder where the DAT file should go: the rename onto it fails.
    std::filesystem::create_directories(localDat() / "busy");
    boot();
    ASSERT_TRUE(runUntil([&] { return downloadEnded(); }));
    EXPECT_TRUE(loggedStartingWith(engine::LogLevel::Error, "cannot store the tracking dataset"));
    EXPECT_FALSE(std::filesystem::exists(localXml()));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Quorvane.dat"});  // no temporary left
    EXPECT_EQ(manager->m_dataSet, nullptr);
}

// One of the two files fails in one way; the other is served normally.
struct Failure {
    const char* name;
    bool datFails;
    std::function<HttpReply(const std::string& body)> reply;
};

const Failure kFailures[] = {
    {"Dat404", true, [](const std::string&) { return HttpReply::withStatus(404, "NoSuchKey"); }},
    {"Xml404", false, [](const std::string&) { return HttpReply::withStatus(404, "NoSuchKey"); }},
    {"Dat500WithBody", true,
     [](const std::string&) { return HttpReply::withStatus(500, "<Error>InternalError</Error>"); }},
    {"Xml500WithBody", false,
     [](const std::string&) { return HttpReply::withStatus(500, "<Error>InternalError</Error>"); }},
    {"DatReset", true,
     [](const std::string& body) { return HttpReply::resetAfter(body, body.size() / 2); }},
    {"XmlReset", false,
     [](const std::string& body) { return HttpReply::resetAfter(body, body.size() / 2); }},
    {"DatTruncated", true,
     [](const std::string& body) {
         return HttpReply::truncated(body.substr(0, 100), body.size());
     }},
    {"XmlTruncated", false,
     [](const std::string& body) { return HttpReply::truncated(body.substr(0, 40), body.size()); }},
    // Held in memory until stored: stopped at 64 MB for the DAT file, 16 MB for the XML.
    {"DatEndless", true,
     [](const std::string& body) { return HttpReply::endlessly(body.substr(0, 65536)); }},
    {"XmlEndless", false, [](const std::string& body) { return HttpReply::endlessly(body); }},
};

void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.name;
}

struct FailedDownloadTest : ProvisioningFixture, ::testing::WithParamInterface<Failure> {};

TEST_P(FailedDownloadTest, ShowsTheTipAndLeavesNoXml) {
    const Failure& failure = GetParam();
    serve(kTargets);
    if (failure.datFails)
        server.route("/Uploads/Quorvane.dat", failure.reply(datasetDat()));
    else
        server.route("/Uploads/Quorvane.xml", failure.reply(datasetXml(kTargets)));
    boot();
    ASSERT_TRUE(runUntil([&] { return downloadEnded(); }));

    EXPECT_EQ(server.requests().size(), 2u);  // the other file is still asked for
    EXPECT_EQ(tipShown(), ImageTargetManager::kDownloadFailedTip);
    auto* tipText = globelens::GameControl::find()->tip->getComponent<engine::ui::Text>();
    EXPECT_EQ(tipText->text(), ImageTargetManager::kDownloadFailedTip);
    EXPECT_FALSE(std::filesystem::exists(localXml()));
    for (const auto& entry : folderEntries())
        EXPECT_EQ(entry.find(".download"), std::string::npos) << entry;
    EXPECT_FALSE(manager->m_isLoaded);
    EXPECT_TRUE(raised.empty());
}

INSTANTIATE_TEST_SUITE_P(Replies, FailedDownloadTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
