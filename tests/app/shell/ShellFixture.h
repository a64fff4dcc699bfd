#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/EventArgs.h"
#include "app/core/SingletonRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/media/AudioLibrary.h"
#include "engine/media/AudioSystem.h"
#include "testsupport/TempDir.h"

// An engine with the app's services over a scratch assets folder and data folder.
struct ShellFixture : ::testing::Test {
    testsupport::TempDir assets;
    testsupport::TempDir data;
    engine::ScopedLogCapture log;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::Resources> resources;
    std::shared_ptr<engine::AudioSystem> audio;
    globelens::EventArgsExample args;

    void SetUp() override {
        globelens::SingletonRegistry::resetAll();
        eng = std::make_unique<engine::Engine>();
        resources = std::make_shared<engine::Resources>(assets.path());
        eng->provide(resources);
        eng->provide(std::make_shared<engine::Preferences>(data.path()));
        audio = std::make_shared<engine::AudioSystem>();
        eng->addSystem(audio);
        eng->provide(audio);
        eng->provide(std::make_shared<engine::AudioLibrary>(*audio, *resources));
    }
    void TearDown() override {
        eng.reset();
        globelens::SingletonRegistry::resetAll();
    }

    engine::Preferences& prefs() { return eng->service<engine::Preferences>(); }

    // Writes a file under the assets folder (folders made as needed).
    void asset(const std::string& relative, const std::string& content) {
        const auto p = assets.path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        resources->refresh();
    }
    // A silent 16-bit mono WAV of the given length.
    void wav(const std::string& relative, double seconds, int rate = 8000) {
        const auto frames = static_cast<std::uint32_t>(seconds * rate);
        std::string out;
        auto put = [&](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        out += "RIFF";
        put(36 + frames * 2, 4);
        out += "WAVEfmt ";
        put(16, 4);
        put(1, 2);
        put(1, 2);
        put(static_cast<std::uint32_t>(rate), 4);
        put(static_cast<std::uint32_t>(rate * 2), 4);
        put(2, 2);
        put(16, 2);
        out += "data";
        put(frames * 2, 4);
        out.append(frames * 2, '\0');
        asset(relative, out);
    }

    bool logged(engine::LogLevel level, const std::string& text) const {
        return log.contains(level, text);
    }
};
