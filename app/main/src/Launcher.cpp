#include "app/main/Launcher.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/main/AppOperator.h"
#include "app/main/AppRuntime.h"
#include "app/main/CommandLine.h"
#include "app/main/FramePacer.h"
#include "app/main/LaunchChecks.h"
#include "app/main/PackageCheck.h"
#include "app/main/ScriptDriver.h"
#include "app/main/ScriptError.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/FolderLock.h"
#include "engine/Log.h"
#include "engine/WriteCheckpoint.h"
#include "engine/platform/HeadlessFrontEnd.h"
#include "engine/platform/WindowFrontEnd.h"
#include "tracker/IntrinsicsFile.h"

#ifndef GLOBELENS_VERSION
#define GLOBELENS_VERSION "unknown"
#endif
#ifndef GLOBELENS_SOURCE_ASSETS
#define GLOBELENS_SOURCE_ASSETS "assets"
#endif

namespace globelens {

namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void onInterrupt(int) {
    g_interrupted = true;
}

// The assets the program came with: beside it when installed so, else the source tree's.
std::filesystem::path defaultAssets() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = self.parent_path() / "assets";
        if (std::filesystem::is_directory(beside / "Scenes", ec))
            return beside;
    }
    return GLOBELENS_SOURCE_ASSETS;
}

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Log sinks attached for the run and detached after it.
struct LogSinks {
    std::vector<std::shared_ptr<engine::LogSink>> sinks;
    void add(std::shared_ptr<engine::LogSink> sink) {
        engine::Log::addSink(sink);
        sinks.push_back(std::move(sink));
    }
    ~LogSinks() {
        for (const auto& s : sinks)
            engine::Log::removeSink(s);
    }
};

// What the app runs on: the runtime with a window or with the off-screen front end.
struct Run {
    std::unique_ptr<AppRuntime> app;
    std::unique_ptr<engine::WindowFrontEnd> window;
    std::unique_ptr<engine::HeadlessFrontEnd> headless;
    // A run that asked for a window and did not get one keeps the wall clock's pace.
    bool paced = false;

    ~Run() {
        // The front ends let go of what they drew with before the engine goes.
        window.reset();
        headless.reset();
        app.reset();
    }
};

void open(Run& run, const CommandLine& line, const std::filesystem::path& assets,
          const std::filesystem::path& dataDir, std::ostream& err) {
    AppOptions options{assets, dataDir};
    options.fps = line.fps;
    if (line.camera)
        options.tracking = *line.camera == "webcam"      ? AppOptions::Tracking::Webcam
                           : *line.camera == "synthetic" ? AppOptions::Tracking::Synthetic
                                                         : AppOptions::Tracking::Scripted;
    options.cameraDevice = line.cameraDevice.value_or("");
    options.cameraIntrinsics = line.cameraIntrinsics.value_or("");
    options.datasetServer = line.datasetServer;
    options.packagedDataset = line.packagedDataset;
    options.weatherServer = line.weatherServer;
    options.weatherKeyFile = line.weatherKeyFile;
    options.extraCa = line.extraCa;
    if (!line.headless) {
        if (!displayAvailable()) {
            err << "globelens: no display to open a window on; running headless\n";
        } else {
            options.headless = false;
            run.app = std::make_unique<AppRuntime>(options);
            try {
                engine::WindowOptions window;
                window.iconFile = (assets / "UI/Art/Icon.png").string();
                run.window = std::make_unique<engine::WindowFrontEnd>(run.app->engine(), window);
                return;
            } catch (const std::exception& e) {
                err << "globelens: no window (" << e.what() << "); running headless\n";
                run.app.reset();
            }
        }
        run.paced = true;
    }
    options.headless = true;
    // Headless runs have no dataset server: they track against the packaged dataset, as a
    // device does once it has downloaded it, so that scripted sightings find bound targets.
    options.packagedDataset = true;
    run.app = std::make_unique<AppRuntime>(options);
    run.headless = std::make_unique<engine::HeadlessFrontEnd>(run.app->engine());
}

}  // namespace

int launch(std::span<const char* const> arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    try {
        line = CommandLine::parse(arguments);
    } catch (const UsageError& e) {
        err << "globelens: " << e.what() << "\n";
        return 2;
    }
    if (line.help) {
        out << CommandLine::usage();
        return 0;
    }
    if (line.version) {
        out << "globelens " << GLOBELENS_VERSION << "\n";
        return 0;
    }
    if (line.cameraIntrinsics) {
        std::string error;
        if (!tracker::loadIntrinsics(*line.cameraIntrinsics, error)) {
            err << "globelens: --camera-intrinsics: " << error << "\n";
            return 2;
        }
    }

    std::filesystem::path assets;
    std::filesystem::path dataDir;
    // Held for the whole run: two instances on one folder would overwrite each other's files.
    std::optional<engine::FolderLock> lock;
    try {
        assets = line.assets.value_or(defaultAssets());
        dataDir = engine::userDataFolder("globelens", line.dataDir);
        checkAssetsFolder(assets);
        prepareDataFolder(dataDir);
        lock = engine::FolderLock::tryLock(dataDir);
        if (!lock)
            throw LaunchError("the data folder " + dataDir.string() +
                              " is in use by another globelens");
        checkRoomForFirstLaunch(dataDir, firstLaunchBytes(assets));
        if (line.script && !std::filesystem::is_regular_file(*line.script))
            throw LaunchError("the script " + line.script->string() + " does not exist");
    } catch (const std::exception& e) {
        err << "globelens: " << e.what() << "\n";
        return 1;
    }

    LogSinks sinks;
    sinks.add(std::make_shared<engine::StderrSink>());
    // What a script's expect-log searches: the whole run.
    auto journeyLog = std::make_shared<engine::MemorySink>();
    if (line.script)
        sinks.add(journeyLog);
    if (line.log) {
        try {
            if (line.log->has_parent_path())
                std::filesystem::create_directories(line.log->parent_path());
            sinks.add(std::make_shared<engine::FileSink>(line.log->string()));
        } catch (const std::exception& e) {
            err << "globelens: cannot write the log file " << line.log->string() << "\n";
            return 1;
        }
    }

    if (line.crashAfterWrites)
        engine::killAtWriteCheckpoint(line.crashAfterWrites);
    g_interrupted = false;
    auto previousInt = std::signal(SIGINT, onInterrupt);
    auto previousTerm = std::signal(SIGTERM, onInterrupt);
    struct RestoreSignals {
        void (*i)(int);
        void (*t)(int);
        ~RestoreSignals() {
            std::signal(SIGINT, i);
            std::signal(SIGTERM, t);
        }
    } restore{previousInt, previousTerm};

    int status = 0;
    try {
        Run run;
        open(run, line, assets, dataDir, err);
        checkPackagedContent(*run.app);
        auto& eng = run.app->engine();
        AppOperator op(eng);
        // A script that never ends (a wait of 1e308 seconds) still ends.
        op.setFrameLimit(line.maxFrames            ? line.maxFrames
                         : line.script.has_value() ? CommandLine::kScriptFrameLimit
                                                   : 0);
        FramePacer pacer(line.fps);
        op.setStepper([&] {
            if (g_interrupted)
                eng.quit();
            if (run.window) {
                run.window->step();
                return;
            }
            eng.step();
            if (run.paced)
                pacer.waitForNextFrame(g_interrupted);
        });
        run.app->start();
        if (line.script) {
            ScriptDriver driver(*run.app, op, journeyLog);
            try {
                const auto outcome = driver.runFile(*line.script);
                err << "globelens: " << line.script->string() << ": " << outcome.commands
                    << " commands, " << op.framesRun() << " frames"
                    << (outcome.quitAtLine
                            ? ", the app quit at line " + std::to_string(outcome.quitAtLine)
                            : std::string())
                    << "\n";
            } catch (const ScriptError& e) {
                err << "globelens: " << e.what() << "\n";
                status = 1;
            }
        } else {
            try {
                while (true)
                    op.step();
            } catch (const AppQuit&) {
            } catch (const ScriptError&) {
                err << "globelens: stopped after " << op.framesRun() << " frames\n";
            }
        }
    } catch (const std::exception& e) {
        err << "globelens: " << e.what() << "\n";
        status = 1;
    }
    if (line.log)
        err << "globelens: the log is in " << std::filesystem::absolute(*line.log).string() << "\n";
    return status;
}

}  // namespace globelens
