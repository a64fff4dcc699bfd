#include "ArFixture.h"
#include "engine/Log.h"
#include "testsupport/TempDir.h"

using Names = std::vector<std::string>;

namespace {

class Datasets : public ArFixture {
  protected:
    Datasets() { eng.step(); }
    tracker::ObjectTracker& tracker() { return ar->objectTracker(); }
};

const char* kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<TrackingDataset version="1">
  <ImageTarget name="1" width="0.1" />
  <ImageTargetGroup name="not a target" />
  <ImageTarget width="0.1" name='15' />
</TrackingDataset>
)";

TEST_F(Datasets, LoadFailureIsReportedAndLeavesNothingToActivate) {
    backend->failDataset("/data/Broken.xml");
    auto& d = tracker().createDataset();
    engine::ScopedLogCapture log;
    EXPECT_FALSE(d.load("/data/Broken.xml"));
    EXPECT_FALSE(d.load("/nowhere/Missing.xml"));  // no such files
    EXPECT_FALSE(d.isLoaded());
    EXPECT_TRUE(d.path().empty());
    EXPECT_FALSE(tracker().activateDataset(d));
    EXPECT_TRUE(tracker().activeDatasets().empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "dataset not loaded: /data/Broken.xml"));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Warning, "dataset not loaded: /nowhere/Missing.xml"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "only a loaded dataset can be activated"));
    EXPECT_TRUE(ar->imageTargets().empty());
}

TEST_F(Datasets, FilePairLoadsWithTheTrackableNamesOfTheXml) {
    testsupport::TempDir dir;
    const std::string xml = dir.write("Globe.xml", kXml);
    auto& d = tracker().createDataset();
    EXPECT_FALSE(d.load(xml));  // the DAT file is missing
    dir.write("Globe.dat", "features");
    ASSERT_TRUE(d.load(xml));
    EXPECT_EQ(d.trackableNames(), (Names{"1", "15"}));
    EXPECT_EQ(d.path(), xml);
    EXPECT_TRUE(backend->activeDatasetPaths().empty());
    ASSERT_TRUE(tracker().activateDataset(d));
    EXPECT_EQ(backend->activeDatasetPaths(), (std::vector<std::string>{xml}));
    // Active datasets are not reloaded; deactivated ones are.
    engine::ScopedLogCapture log;
    EXPECT_FALSE(d.load(xml));
    EXPECT_TRUE(tracker().deactivateDataset(d));
    EXPECT_TRUE(d.load(xml));
    EXPECT_TRUE(tracker().destroyDataset(d));
    EXPECT_TRUE(tracker().datasets().empty());
}

TEST_F(Datasets, SearchFoldersFindDatasetsByName) {
    testsupport::TempDir first, second;
    first.write("Globe.xml", kXml);  // no DAT here
    second.write("Globe.xml", kXml);
    second.write("Globe.dat", "features");
    tracker().addSearchFolder(first.path().string());
    EXPECT_FALSE(tracker().datasetExists("Globe"));
    tracker().addSearchFolder(second.path().string());
    tracker().addSearchFolder(second.path().string());  // once is enough
    EXPECT_EQ(tracker().searchFolders().size(), 2u);
    EXPECT_TRUE(tracker().datasetExists("Globe"));
    EXPECT_FALSE(tracker().datasetExists("Moon"));
    auto& d = tracker().createDataset();
    ASSERT_TRUE(d.loadByName("Globe"));
    EXPECT_EQ(d.path(), (second.path() / "Globe.xml").string());
    engine::ScopedLogCapture log;
    EXPECT_FALSE(tracker().createDataset().loadByName("Moon"));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Warning, "dataset \"Moon\" not in any search folder"));
}

TEST_F(Datasets, ActivationBindsSceneTargetsAndMakesTheMissingOnes) {
    // The scene data already holds a target for "2", switched on; one for "1" is inactive.
    auto& two = eng.createNode("Globe Two").addComponent<tracker::ImageTarget>("2");
    auto& hidden = eng.createNode("Hidden One");
    hidden.addComponent<tracker::ImageTarget>("1");
    hidden.setActive(false);
    loadGlobe();
    const auto targets = ar->imageTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], &two);
    EXPECT_EQ(targets[1]->trackableName(), "1");
    EXPECT_EQ(targets[1]->node().name(), "ImageTarget_1");
    // Activating again makes nothing new.
    auto& again = tracker().createDataset();
    ASSERT_TRUE(again.load(kDataset));
    ASSERT_TRUE(tracker().activateDataset(again));
    EXPECT_EQ(ar->imageTargets().size(), 2u);
}

}  // namespace
