#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "engine/PicturesFolder.h"

namespace engine {

// What the desktop does with a picture the user shares: keep a copy among the user's pictures,
// or show it in the picture viewer.
class PictureShare {
  public:
    virtual ~PictureShare() = default;
    // Copies `picture` into the pictures folder (made when missing) as `fileName`, or, when
    // that name is taken, as its stem followed by "-2", "-3", ...; returns the copy's path.
    // Throws std::filesystem::filesystem_error.
    virtual std::filesystem::path keep(const std::filesystem::path& picture,
                                       const std::string& fileName) = 0;
    // Opens `picture` in the viewer; the result becomes ready with the viewer's exit status.
    // Throws std::runtime_error when the viewer cannot be started.
    virtual std::shared_future<int> view(const std::filesystem::path& picture) = 0;
};

// The desktop's folder and viewer: the viewer (xdg-open) gets the picture's absolute path as its
// one argument, never through a shell.
class DesktopPictureShare : public PictureShare {
  public:
    explicit DesktopPictureShare(std::function<std::filesystem::path()> folder = userPicturesFolder,
                                 std::string viewer = "xdg-open")
        : folder_(std::move(folder)), viewer_(std::move(viewer)) {}

    std::filesystem::path keep(const std::filesystem::path& picture,
                               const std::string& fileName) override;
    std::shared_future<int> view(const std::filesystem::path& picture) override;

  private:
    std::function<std::filesystem::path()> folder_;
    std::string viewer_;
};

}  // namespace engine
