#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Scene;

// An asynchronous scene load. Progress rises from 0 to 0.9 while the scene is built and stays
// at 0.9 until activation is allowed; the scene replaces the loaded ones in the frame after
// that, and progress becomes 1.
class SceneLoad {
  public:
    explicit SceneLoad(std::string sceneName);
    ~SceneLoad();

    const std::string& sceneName() const { return sceneName_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    void setAllowSceneActivation(bool allow);

  private:
    friend class Engine;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool allow_ = true;
    std::uint64_t allowedAtFrame_ = 0;
    std::uint64_t requestedAtFrame_ = 0;
    int framesLoading_ = 0;
    bool immediate_ = false;
    std::unique_ptr<Scene> built_;
    class Engine* engine_ = nullptr;
};

}  // namespace engine
