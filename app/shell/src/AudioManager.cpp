#include "app/shell/AudioManager.h"

#include <stdexcept>

#include "app/core/BranchIds.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/media/AudioLibrary.h"
#include "engine/media/AudioSource.h"

namespace globelens {

template class Manager<AudioManager>;
template class MemberBase<AudioManager>;

namespace {
float parseDecimal(const std::optional<std::string>& text) {
    const std::string s = text.value_or("");
    std::size_t used = 0;
    float v = 0;
    try {
        v = std::stof(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (s.empty() || used != s.size())
        throw std::invalid_argument("\"" + s + "\" is not a decimal number");
    return v;
}
}  // namespace

AudioManager::AudioManager() {
    RegistMsg(BranchID_AudioManager::Play, NoticeDelegate::of<&AudioManager::Play>(this));
    RegistMsg(BranchID_AudioManager::Pause, NoticeDelegate::of<&AudioManager::Pause>(this));
    RegistMsg(BranchID_AudioManager::Restart, NoticeDelegate::of<&AudioManager::Restart>(this));
    RegistMsg(BranchID_AudioManager::Stop, NoticeDelegate::of<&AudioManager::Stop>(this));
    RegistMsg(BranchID_AudioManager::AudioName, NoticeDelegate::of<&AudioManager::SetTarget>(this));
    RegistMsg(BranchID_AudioManager::Loop, NoticeDelegate::of<&AudioManager::Loop>(this));
    RegistMsg(BranchID_AudioManager::Volume, NoticeDelegate::of<&AudioManager::Volume>(this));
}

void AudioManager::commonFirstSteps() {
    if (!AudioObj)
        AudioObj = GetGameObject("Audios");
    if (!audios)
        audios = std::make_unique<decltype(audios)::element_type>();
}

engine::AudioSource* AudioManager::channel(std::string_view name) const {
    if (!audios)
        return nullptr;
    auto it = audios->find(name);
    if (it == audios->end() || !it->second)
        return nullptr;
    return it->second->getComponent<engine::AudioSource>();
}

engine::AudioSource* AudioManager::targetChannel() {
    const std::string name = targetName();
    engine::AudioSource* source = name.empty() ? nullptr : channel(name);
    if (!source)
        engine::Log::info(name + "不存在");
    return source;
}

void AudioManager::SetTarget(Notice& notice) {
    AudioName = notice.EventArgs->notification;
}

void AudioManager::Play(Notice& notice) {
    commonFirstSteps();
    const std::string name = targetName();
    if (name.empty()) {
        engine::Log::info(name + "不存在");
        return;
    }
    engine::AudioSource* source = channel(name);
    if (!source) {
        engine::Node* root = AudioObj.get();
        if (!root)
            throw std::runtime_error("the audio root \"Audios\" is not registered");
        engine::Node& node = root->createChild(name);
        node.addComponent<AudioBase>();
        source = &node.addComponent<engine::AudioSource>();
        (*audios)[name] = &node;
    }
    auto& engine = engine::Engine::current();
    auto clip = engine.service<engine::AudioLibrary>().load(
        "Sources/" + notice.EventArgs->notification.value_or(""));
    if (!clip)
        return;
    source->setPlayOnAwake(false);
    source->setClip(clip);
    source->play();
}

void AudioManager::Loop(Notice& notice) {
    commonFirstSteps();
    engine::AudioSource* target = targetChannel();
    if (!target)
        return;
    const std::string named = notice.EventArgs->notification.value_or("");
    if (!channel(named)) {
        engine::Log::info(named + "不存在");
        return;
    }
    target->setLoop(true);
}

void AudioManager::Pause(Notice&) {
    commonFirstSteps();
    if (auto* target = targetChannel())
        target->pause();
}

void AudioManager::Restart(Notice&) {
    commonFirstSteps();
    if (auto* target = targetChannel())
        target->unPause();
}

void AudioManager::Volume(Notice& notice) {
    commonFirstSteps();
    if (auto* target = targetChannel())
        target->setVolume(parseDecimal(notice.EventArgs->notification));
}

void AudioManager::Stop(Notice&) {
    commonFirstSteps();
    engine::AudioSource* target = targetChannel();
    if (!target)
        return;
    target->stop();
    target->setEnabled(false);
    engine::Node& node = target->node();
    audios->erase(targetName());
    node.destroy();
}

float AudioManager::GetLength() {
    commonFirstSteps();
    engine::AudioSource* target = targetChannel();
    if (!target)
        return 0;
    if (!target->clip())
        throw std::logic_error("audio channel \"" + targetName() + "\" has never held a clip");
    return static_cast<float>(target->clip()->lengthSeconds());
}

void AudioManager::RemoveAll() {
    if (audios)
        audios->clear();
}

}  // namespace globelens
