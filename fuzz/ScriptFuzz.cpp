// The journey script driver on the headless app: any text runs its commands or fails with one
// ScriptError; a run is held to a few hundred frames.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "app/main/AppOperator.h"
#include "app/main/AppRuntime.h"
#include "app/main/ScriptDriver.h"
#include "app/main/ScriptError.h"
#include "engine/Engine.h"

namespace {

// Never destroyed at exit: the managers it unregisters from are statics that may be gone by
// then. Reachable from here, it is no leak.
globelens::AppRuntime* g_app = nullptr;

globelens::AppRuntime& app() {
    // A new app once the last one quit: a quit app runs no more frames.
    if (!g_app || g_app->engine().quitRequested()) {
        static const std::filesystem::path data = fuzz::scratchFolder("script");
        delete g_app;
        g_app = nullptr;
        // No sound card or display needed.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        globelens::AppOptions options{GLOBELENS_ASSETS_DIR, data};
        options.packagedDataset = true;
        g_app = new globelens::AppRuntime(options);
        g_app->start();
    }
    return *g_app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Screenshots are files at any path the text names, the only files a script writes: not
    // for a fuzzer to write.
    if (text.find("shot") != std::string_view::npos)
        return 0;
    auto& runtime = app();
    globelens::AppOperator op(runtime.engine());
    op.setFrameLimit(300);
    globelens::ScriptDriver driver(runtime, op);
    try {
        driver.runText(text, "fuzz");
    } catch (const globelens::ScriptError&) {
    } catch (const globelens::AppQuit&) {
    }
    return 0;
}
