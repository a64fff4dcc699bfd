#pragma once

#include <string>
#include <string_view>

#include "app/core/EventArgs.h"
#include "app/shell/GameManager.h"
#include "engine/Lifeline.h"
#include "engine/Routine.h"

namespace globelens {

// The global control: lives across every scene, applies the settings messages, starts the
// first scene change and quits on a double press of the back key. Its exit tip also serves
// other areas as a short notice (showTip).
class GameControl : public GameBase, public SettingKeys {
  public:
    EventArgsExample EventArgs;
    bool IsTiming = false;
    float CountDown = 0;
    bool isExit = false;
    std::string tipstr;
    engine::WeakRef<engine::Node> tip;

    void PlayAudio(Notice& notice);
    void PlayEffect(Notice& notice);
    void Language(Notice& notice);
    void Choose(Notice& notice);
    void Earth(Notice& notice);
    void Question(Notice& notice);
    void Auth(Notice& notice);

    void Audio();
    void Effect();
    void EixtDetection();
    engine::Routine timer();

    // Shows `text` on the exit tip for 2 seconds, restarting a tip already showing.
    void showTip(std::string text);
    // The one global control of the run, or null before the start scene is up.
    static GameControl* find();

    // Tells the user, once a run, that changed settings are kept only until the app ends.
    void noteUnsavedSettings();
    static constexpr std::string_view kUnsavedTip = "设置无法保存：磁盘已满或文件夹不可写";
    static constexpr std::string_view kUnsavedTipEnglish =
        "Settings cannot be saved: the disk is full or the folder is not writable";

  protected:
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

  private:
    bool unsavedNoted_ = false;
};

// The decimal integer a text spells (surrounding spaces and a sign allowed); throws otherwise.
int parseInteger(const std::optional<std::string>& text);

}  // namespace globelens
