#pragma once

#include <string>

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"

namespace engine {
class Preferences;
}

namespace globelens {

// The keys of the stored settings, known to the manager and to the global control alike.
struct SettingKeys {
    std::string AudioStr = "Audio";
    std::string AudioEffectStr = "AudioEffect";
    std::string LanguageStr = "Language";
    std::string ChooseStr = "Choose";
    std::string EarthStr = "Earth";
    std::string QuestionStr = "Question";
    std::string AuthStr = "Auth";
    // The webcam: its intrinsics file (a path) and, without one, its horizontal field of view.
    std::string CameraIntrinsicsStr = "CameraIntrinsics";
    std::string CameraFieldOfViewStr = "CameraFieldOfView";
};

// The stored settings: getters that give a missing key's default. They never write: reading
// cannot fail for want of room.
class GameManager final : public Manager<GameManager>, public SettingKeys {
  public:
    bool isExit = false;
    bool isInitAR = false;

    int GetAudio();
    int GetEffect();
    int GetLanguage();
    std::string GetChoose();
    int GetEarth();
    int GetQuestion();
    int GetAuth();

  private:
    friend class Manager<GameManager>;
    GameManager() = default;
};

using GameBase = MemberBase<GameManager>;

// Instantiated once, in GameManager.cpp, not in every unit that asks for the manager.
extern template class Manager<GameManager>;
extern template class MemberBase<GameManager>;

// The engine's preference store, which holds the settings.
engine::Preferences& preferences();

// The stored integer under `key`, or `fallback` when the key is absent.
int storedInt(const std::string& key, int fallback);

}  // namespace globelens
