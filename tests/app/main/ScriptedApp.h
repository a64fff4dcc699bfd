#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/main/AppOperator.h"
#include "app/main/AppRuntime.h"
#include "app/main/ScriptDriver.h"
#include "app/main/ScriptError.h"
#include "engine/Log.h"
#include "engine/platform/HeadlessFrontEnd.h"

// The packaged app run headless and driven by journey steps, for tests of whole sessions. A
// fixture calls stop() in its TearDown, so the app goes before the folders and servers it used.
struct ScriptedApp {
    explicit ScriptedApp(std::string scriptName) : scriptName_(std::move(scriptName)) {}
    ~ScriptedApp() { stop(); }

    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    std::unique_ptr<globelens::AppRuntime> app;
    std::unique_ptr<globelens::AppOperator> op;
    std::unique_ptr<globelens::ScriptDriver> driver;
    std::unique_ptr<engine::HeadlessFrontEnd> screen;

    void start(const globelens::AppOptions& options) {
        engine::Log::addSink(log);
        app = std::make_unique<globelens::AppRuntime>(options);
        op = std::make_unique<globelens::AppOperator>(app->engine());
        driver = std::make_unique<globelens::ScriptDriver>(*app, *op, log);
        screen = std::make_unique<engine::HeadlessFrontEnd>(app->engine());
        app->start();
    }
    void run(const std::string& text) { driver->runText(text, scriptName_); }
    // The message of the failure the text ends in.
    std::string failure(const std::string& text) {
        try {
            run(text);
        } catch (const globelens::ScriptError& e) {
            return e.what();
        }
        return "(no failure)";
    }
    void stop() {
        driver.reset();
        screen.reset();
        op.reset();
        app.reset();
        engine::Log::removeSink(log);
    }

  private:
    std::string scriptName_;
};
