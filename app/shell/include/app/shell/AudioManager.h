#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"
#include "engine/Lifeline.h"
#include "engine/Node.h"

namespace engine {
class AudioSource;
}

namespace globelens {

// Named audio channels under the persistent audio root "Audios". A sender selects the target
// channel first, then asks for an operation on it.
class AudioManager final : public Manager<AudioManager> {
  public:
    std::optional<std::string> AudioName;
    engine::WeakRef<engine::Node> AudioObj;
    std::unique_ptr<std::map<std::string, engine::WeakRef<engine::Node>, std::less<>>> audios;

    void SetTarget(Notice& notice);
    void Play(Notice& notice);
    void Loop(Notice& notice);
    void Pause(Notice& notice);
    void Restart(Notice& notice);
    void Stop(Notice& notice);
    void Volume(Notice& notice);

    // Length in seconds of the target channel's clip; 0 (and a log line) without the channel.
    float GetLength();
    // Forgets every channel without touching scene objects.
    void RemoveAll();

    // The player of a channel, or null (for tests and the script driver).
    engine::AudioSource* channel(std::string_view name) const;

  private:
    friend class Manager<AudioManager>;
    AudioManager();

    void commonFirstSteps();
    std::string targetName() const { return AudioName.value_or(""); }
    // The target channel's player, or null after logging "<name>不存在".
    engine::AudioSource* targetChannel();
};

using AudioBase = MemberBase<AudioManager>;

// Instantiated once, in AudioManager.cpp, not in every unit that asks for the manager.
extern template class Manager<AudioManager>;
extern template class MemberBase<AudioManager>;

}  // namespace globelens
