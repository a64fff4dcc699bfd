#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace globelens {

// A folder the app cannot run with; the message names the folder and the problem in one line.
class LaunchError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The assets folder must exist and hold what the app cannot start without: its scenes, the
// plane table and templates, the music and the click.
void checkAssetsFolder(const std::filesystem::path& assets);

// Creates the data folder if needed (private to the user) and makes sure files can be written
// in it.
void prepareDataFolder(const std::filesystem::path& dataDir);

// What the first launch writes into the data folder: the tracking dataset, which comes with the
// package, and room for the settings and a screenshot.
constexpr std::uintmax_t kFirstLaunchMargin = 8u << 20;
std::uintmax_t firstLaunchBytes(const std::filesystem::path& assets);
// Before the first launch (no dataset stored yet), the data folder's file system must have
// `needed` bytes free.
void checkRoomForFirstLaunch(const std::filesystem::path& dataDir, std::uintmax_t needed);

}  // namespace globelens
