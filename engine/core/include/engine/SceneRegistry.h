#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Scene;

// Scenes the package can load, by name.
class SceneRegistry {
  public:
    using Builder = std::function<void(Scene&)>;
    // Fraction of the loading work done after the given number of frames (0..1). Scenes load
    // in one frame unless a pace is given; tests use it to hold a load part-way.
    using Pace = std::function<float(int frames)>;

    struct Entry {
        Builder build;
        Pace pace;
    };

    void add(std::string name, Builder build, Pace pace = {});
    bool has(std::string_view name) const;
    const Entry* find(std::string_view name) const;

  private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
