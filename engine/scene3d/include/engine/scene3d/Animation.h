#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/scene3d/AnimationClip.h"

namespace engine {

// Plays named clips one at a time, by name, on game time. A clip that is not looping stops at
// its end; while the component is disabled its clock stands still. A clip with a transform
// track moves the node it is on.
class Animation : public Component {
  public:
    // Replaces a clip of the same name.
    void addClip(AnimationClip clip);
    const std::vector<AnimationClip>& clips() const { return clips_; }
    const AnimationClip* clip(std::string_view name) const;
    // Seconds; 0 for a clip it does not have.
    double clipLength(std::string_view name) const;

    // Played when the component first starts if playAutomatically is set.
    const std::string& defaultClip() const { return defaultClip_; }
    void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    bool playAutomatically() const { return playAutomatically_; }
    void setPlayAutomatically(bool play) { playAutomatically_ = play; }

    // Starts the clip from its beginning, replacing whatever played; an unknown name is
    // logged and changes nothing.
    bool play(std::string_view name);
    void stop();

    bool isPlaying() const { return currentClip() != nullptr; }
    bool isPlaying(std::string_view name) const;
    // The clip being played, or null once it has ended or been stopped.
    const AnimationClip* currentClip() const;
    // Seconds into the current clip (within one turn for a looping clip); 0 when none plays.
    double time() const;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onLateUpdate() override;

  private:
    double elapsed() const;
    int find(std::string_view name) const;

    std::vector<AnimationClip> clips_;
    std::string defaultClip_;
    bool playAutomatically_ = false;
    int current_ = -1;
    // Game time at which the current clip would have started had the clock never stopped.
    double startTime_ = 0;
    double heldElapsed_ = 0;
    bool clockRunning_ = false;
};

}  // namespace engine
