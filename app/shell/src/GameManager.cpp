#include "app/shell/GameManager.h"

#include "engine/Engine.h"
#include "engine/Preferences.h"

namespace globelens {

template class Manager<GameManager>;
template class MemberBase<GameManager>;

engine::Preferences& preferences() {
    return engine::Engine::current().service<engine::Preferences>();
}

int storedInt(const std::string& key, int fallback) {
    return preferences().getInt(key, fallback);
}

int GameManager::GetAudio() {
    return storedInt(AudioStr, 1);
}
int GameManager::GetEffect() {
    return storedInt(AudioEffectStr, 1);
}
int GameManager::GetLanguage() {
    return storedInt(LanguageStr, 0);
}
int GameManager::GetEarth() {
    return storedInt(EarthStr, 0);
}
int GameManager::GetQuestion() {
    return storedInt(QuestionStr, 1);
}
int GameManager::GetAuth() {
    return storedInt(AuthStr, 0);
}

std::string GameManager::GetChoose() {
    return preferences().getString(ChooseStr, "");
}

}  // namespace globelens
