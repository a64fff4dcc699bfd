// The preference reader and its round trip: any store file loads (or is moved aside), and what
// loaded is written and read back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>

#include "FuzzFolder.h"
#include "engine/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = fuzz::scratchFolder("preferences");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "preferences.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::Preferences loaded(folder);
    if (loaded.size() == 0)
        return 0;
    // Rewrites the store with everything it holds: one changed key and back.
    const auto values = [&] {
        std::map<std::string, engine::Preferences::Value> out;
        for (const auto& key : loaded.keys())
            out.emplace(key, *loaded.find(key));
        return out;
    }();
    loaded.setString("\x01fuzz", "x");
    loaded.deleteKey("\x01fuzz");
    const engine::Preferences again(folder);
    for (const auto& [key, value] : values) {
        const auto back = again.find(key);
        if (!back || back->index() != value.index())
            std::abort();
        if (const auto* f = std::get_if<float>(&value)) {
            const float g = std::get<float>(*back);
            if (std::memcmp(f, &g, sizeof g) != 0)
                std::abort();
        } else if (*back != value) {
            std::abort();
        }
    }
    if (again.size() != values.size())
        std::abort();
    return 0;
}
