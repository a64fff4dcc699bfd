#include "DL/DL.h"
#include "ProvisioningFixture.h"
#include "app/ar/DataSetLoadController.h"
#include "tracker/ar/ArDataset.h"

namespace {

// The DL controller's own loader and the search-folder hook, in a scene whose AR camera starts
// switched off.
struct DLInitArTest : ProvisioningFixture {
    globelens::DLControl* control = nullptr;
    tracker::ArCamera* camera = nullptr;

    void SetUp() override {
        ProvisioningFixture::SetUp();
        withArCamera = false;
    }
    void bootDL() {
        boot();
        engine::Scene& scene = *eng->activeScene();
        auto& cameraNode = scene.createNode("ARCamera");
        cameraNode.setActive(false);  // so the camera never runs before DeviceInit
        camera = &cameraNode.addComponent<tracker::ArCamera>();
        camera->setEnabled(false);
        cameraNode.setActive(true);
        // Off, so the topic controller's own start stays out of the way.
        control = &scene.createNode("DLControl").addComponent<globelens::DLControl>();
        control->setEnabled(false);
        runFrames(2);
    }
};

TEST_F(DLInitArTest, DeviceInitSwitchesTheCameraOnAndLoadsTheStoredDatasetOnceStarted) {
    storeLocal({"1", "2"});
    bootDL();
    EXPECT_FALSE(ar->isStarted());
    control->DeviceInit();
    EXPECT_TRUE(camera->enabled());
    runFrames(2);
    ASSERT_NE(control->mDataset, nullptr);
    EXPECT_TRUE(control->mDataset->isActive());
    EXPECT_EQ(control->tracker, &ar->objectTracker());
    EXPECT_EQ(control->mDataset->path(), localXml().string());
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "成功。。。"));
}

TEST_F(DLInitArTest, MissingDatasetIsLoggedAsAnErrorAndTheHandlerRunsOnce) {
    bootDL();
    control->DeviceInit();
    runFrames(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, " Failed to load dataset! "));
    EXPECT_FALSE(control->mDataset->isActive());
    // Unregistered from the started event: switching the camera again calls nothing more.
    log.sink().clear();
    camera->setEnabled(false);
    runFrames(1);
    camera->setEnabled(true);
    runFrames(2);
    EXPECT_FALSE(log.contains(" Failed to load dataset! "));
}

TEST_F(DLInitArTest, DataSetLoadControllerAddsTheRawFolderToTheSearch) {
    boot();
    eng->activeScene()->createNode("Loader").addComponent<globelens::DataSetLoadController>();
    runFrames(1);
    EXPECT_EQ(ar->objectTracker().searchFolders(),
              std::vector<std::string>{(data.path() / "Raw" / "ARDatasets").string()});
}

}  // namespace
