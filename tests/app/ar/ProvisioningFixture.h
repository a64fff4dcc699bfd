#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ar/DatasetSettings.h"
#include "app/ar/ImageCheck.h"
#include "app/ar/ImageTargetManager.h"
#include "app/core/SingletonRegistry.h"
#include "app/shell/GameControl.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/net/WebSystem.h"
#include "engine/ui/Text.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestServer.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ImageTarget.h"
#include "tracker/ar/ScriptedBackend.h"

// Counts the found and lost events that reach a content holder.
struct RecordingCheck : globelens::ImageCheck {
    int found = 0;
    int lost = 0;
    void OnTrackingFound() override { ++found; }
    void OnTrackingLost() override { ++lost; }
};

// A dataset XML in the tracker's layout listing the given trackable names.
inline std::string datasetXml(const std::vector<std::string>& names) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrackingDataset version=\"1\">\n";
    for (const auto& n : names)
        xml += "  <ImageTarget name=\"" + n + "\" width=\"0.05\"/>\n";
    return xml + "</TrackingDataset>\n";
}

// Feature data stand-in: binary, with NUL and high bytes, so byte-for-byte storage shows.
inline std::string datasetDat() {
    std::string dat = "GLDT";
    for (int i = 0; i < 3000; ++i)
        dat.push_back(static_cast<char>((i * 37) & 0xff));
    return dat;
}

inline std::optional<std::string> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A tracking scene run on the virtual clock: the AR engine on a scripted back end, web requests
// through the frame loop to a loopback HTTPS server, the global control with its tip, and an
// ImageTargetManager whose two children hold the content holders "A1".. and "B15"...
struct ProvisioningFixture : ::testing::Test {
    testsupport::TestServer server;
    testsupport::TempDir data;
    engine::ScopedLogCapture log;
    int firstSetHolders = 14;
    int secondSetHolders = 14;
    bool withArCamera = true;

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<tracker::ScriptedBackend> backend;
    std::shared_ptr<tracker::ArEngine> ar;
    std::shared_ptr<engine::net::WebSystem> web;
    globelens::ImageTargetManager* manager = nullptr;
    engine::Node* firstSet = nullptr;
    engine::Node* secondSet = nullptr;
    std::vector<std::vector<std::string>> raised;

    void SetUp() override { globelens::SingletonRegistry::resetAll(); }
    void TearDown() override { shutDown(); }

    void shutDown() {
        eng.reset();
        globelens::SingletonRegistry::resetAll();
        manager = nullptr;
    }

    // Starts the app's tracking scene; the AR engine initialises at the next frame.
    void boot() {
        eng = std::make_unique<engine::Engine>();
        backend = std::make_shared<tracker::ScriptedBackend>();
        ar = std::make_shared<tracker::ArEngine>(backend);
        eng->addSystem(ar);
        engine::net::WebClientSettings settings;
        settings.extraCaFile = server.caFile();
        web = std::make_shared<engine::net::WebSystem>(settings);
        eng->addSystem(web);
        eng->provide(std::make_shared<engine::Preferences>(data.path() / "prefs"));
        eng->provide(std::make_shared<globelens::DatasetSettings>(
            globelens::DatasetSettings{server.origin(), data.path()}));
        eng->scenes().add("Tracking", [this](engine::Scene& s) { build(s); });
        eng->loadScene("Tracking");
        eng->step();
    }

    // A second start of the app over the same data folder and server.
    void restart() {
        shutDown();
        raised.clear();
        boot();
    }

    void build(engine::Scene& s) {
        auto& game = s.createNode("Game");
        auto& tip = game.createChild("Tip");
        tip.addComponent<engine::ui::Text>();
        tip.setActive(false);
        game.addComponent<globelens::GameControl>().tip = &tip;
        if (withArCamera)
            s.createNode("ARCamera").addComponent<tracker::ArCamera>();
        auto& root = s.createNode("ImageTargetManager");
        manager = &root.addComponent<globelens::ImageTargetManager>();
        manager->ImageTargerLoadedEvent.add(
            [this](const std::vector<std::string>& names) { raised.push_back(names); });
        firstSet = &root.createChild("Earth1");
        secondSet = &root.createChild("Earth2");
        for (int i = 0; i < firstSetHolders; ++i)
            firstSet->createChild("A" + std::to_string(i + 1)).addComponent<RecordingCheck>();
        for (int i = 0; i < secondSetHolders; ++i)
            secondSet->createChild("B" + std::to_string(i + 15)).addComponent<RecordingCheck>();
    }

    std::filesystem::path folder() const { return data.path() / "ARDatasets"; }
    std::filesystem::path localXml() const { return folder() / "Quorvane.xml"; }
    std::filesystem::path localDat() const { return folder() / "Quorvane.dat"; }

    void storeLocal(const std::vector<std::string>& names, bool withDat = true) const {
        std::filesystem::create_directories(folder());
        std::ofstream(localXml(), std::ios::binary) << datasetXml(names);
        if (withDat)
            std::ofstream(localDat(), std::ios::binary) << datasetDat();
    }

    void serve(const std::vector<std::string>& names) {
        server.route("/Uploads/Quorvane.dat", testsupport::HttpReply::binary(datasetDat()));
        server.route("/Uploads/Quorvane.xml",
                     testsupport::HttpReply::text(datasetXml(names), "application/xml"));
    }

    std::vector<std::string> requestedPaths() const {
        std::vector<std::string> paths;
        for (const auto& r : server.requests())
            paths.push_back(r.method + " " + r.path);
        return paths;
    }

    // Runs frames, waiting between them on the loopback sockets in short bounded polls, until
    // the condition holds; false when it never does.
    template <typename Condition>
    bool runUntil(Condition condition, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            web->client().pollFor(std::chrono::milliseconds(10));
            eng->step();
        }
        return condition();
    }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            eng->step();
    }

    // The download routine ran to its end after both requests were made.
    bool downloadEnded() {
        return server.requests().size() >= 2 && !manager->isRoutineRunning("DownloadDataSet");
    }

    bool loggedStartingWith(engine::LogLevel level, std::string_view start) const {
        for (const auto& e : log.entries())
            if (e.level == level && e.text.starts_with(start))
                return true;
        return false;
    }

    tracker::ImageTarget* target(const std::string& trackable) const {
        for (auto* t : ar->imageTargets())
            if (t->trackableName() == trackable)
                return t;
        return nullptr;
    }
    engine::Node* holder(const std::vector<engine::WeakRef<engine::Node>>& set,
                         std::size_t i) const {
        return i < set.size() ? set[i].get() : nullptr;
    }
    std::string tipShown() const {
        const auto* control = globelens::GameControl::find();
        return control ? control->tipstr : std::string();
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder(), ec))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};
