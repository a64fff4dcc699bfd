#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/main/AppOperator.h"
#include "app/main/AppRuntime.h"
#include "app/main/ScriptError.h"
#include "app/shell/UI_Plane.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "testsupport/TempDir.h"

// The app on its packaged assets with a scratch data folder, operated through real input.
// relaunch() ends the run and starts a new one on the same data folder.
struct PackagedApp : ::testing::Test {
    testsupport::TempDir data;
    engine::ScopedLogCapture log;
    std::unique_ptr<globelens::AppRuntime> app;
    std::unique_ptr<globelens::AppOperator> op;

    // Runs before the first frame of every launch (stored settings, stand-in scenes).
    std::function<void(globelens::AppRuntime&)> beforeStart;

    void launch() {
        op.reset();
        app.reset();
        app = std::make_unique<globelens::AppRuntime>(
            globelens::AppOptions{GLOBELENS_ASSETS_DIR, data.path()});
        op = std::make_unique<globelens::AppOperator>(app->engine());
        if (beforeStart)
            beforeStart(*app);
        app->start();
        reach("Main");
    }
    void relaunch() { launch(); }
    void TearDown() override {
        op.reset();
        app.reset();
    }

    engine::Engine& eng() { return app->engine(); }
    engine::Preferences& prefs() { return eng().service<engine::Preferences>(); }
    std::string scene() { return eng().activeScene()->name(); }

    // Waits until the scene is up with its plane entered.
    void reach(const std::string& name) {
        ASSERT_TRUE(op->waitUntil(
            [&] {
                auto* top = globelens::UI_Manager::GetInstance().top();
                return scene() == name && top && top->node().name() == name;
            },
            10))
            << "stuck in " << scene() << "; log:\n"
            << logText();
    }

    std::string logText() const {
        std::string out;
        for (const auto& e : log.entries())
            out += std::string(engine::toString(e.level)) + " " + e.text + "\n";
        return out;
    }

    engine::Node* member(const std::string& name) {
        return globelens::UI_Manager::GetInstance().GetGameObject(name);
    }
    bool shown(const std::string& name) {
        engine::Node* n = member(name);
        return n && n->activeInHierarchy();
    }
    bool hidden(const std::string& name) {
        engine::Node* n = member(name);
        return n && !n->activeInHierarchy();
    }
    int pref(const std::string& key) { return prefs().getInt(key, -1); }
};
