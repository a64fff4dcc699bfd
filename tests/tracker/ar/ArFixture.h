#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/scene3d/Camera.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ImageTarget.h"
#include "tracker/ar/ScriptedBackend.h"
#include "tracker/ar/TrackableEventHandler.h"

// An engine with the AR engine on a scripted back end, an AR camera node at the origin and a
// scripted dataset at kDataset with the trackables "1" and "2" (not loaded).
class ArFixture : public ::testing::Test {
  protected:
    static constexpr const char* kDataset = "/data/Globe.xml";

    ArFixture()
        : backend(std::make_shared<tracker::ScriptedBackend>()),
          ar(std::make_shared<tracker::ArEngine>(backend)) {
        eng.addSystem(ar);
        backend->scriptDataset(kDataset, {"1", "2"});
        cameraNode = &eng.createNode("ARCamera");
        arCamera = &cameraNode->addComponent<tracker::ArCamera>();
    }

    // Loads and activates the scripted dataset, as an app does once the engine is initialised.
    tracker::ArDataset& loadGlobe() {
        auto& d = ar->objectTracker().createDataset();
        EXPECT_TRUE(d.load(kDataset));
        EXPECT_TRUE(ar->objectTracker().activateDataset(d));
        return d;
    }

    tracker::ImageTarget* target(const std::string& trackable) const {
        for (auto* t : ar->imageTargets())
            if (t->trackableName() == trackable)
                return t;
        return nullptr;
    }

    engine::Engine eng;
    std::shared_ptr<tracker::ScriptedBackend> backend;
    std::shared_ptr<tracker::ArEngine> ar;
    engine::Node* cameraNode = nullptr;
    tracker::ArCamera* arCamera = nullptr;
};

// Writes "<tag> found|lost" lines and does nothing else (no default reaction).
class EventLog : public tracker::TrackableEventHandler {
  public:
    EventLog(std::vector<std::string>& lines, std::string tag)
        : lines_(lines), tag_(std::move(tag)) {}
    void onTrackingFound() override { lines_.push_back(tag_ + " found"); }
    void onTrackingLost() override { lines_.push_back(tag_ + " lost"); }

  private:
    std::vector<std::string>& lines_;
    std::string tag_;
};
