#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/EventArgs.h"
#include "app/shell/UI_Plane.h"
#include "engine/Lifeline.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"

namespace engine::ui {
class Text;
class Toggle;
}  // namespace engine::ui

namespace globelens {

// The quiz plane: one question of the bank at a time with two or three options; a right answer
// moves on to the next question after a second, and the question reached is stored.
class BKUIPanel final : public UI_Plane {
  public:
    // The questions the quiz goes through, BK1 to BKLast, in order.
    static constexpr std::int32_t Last = 129;

    EventArgsExample EventArgs;
    engine::WeakRef<engine::ui::Toggle> Toggle_A;
    engine::WeakRef<engine::ui::Toggle> Toggle_B;
    engine::WeakRef<engine::ui::Toggle> Toggle_C;
    engine::WeakRef<engine::Node> BKQuestionBank;
    engine::WeakRef<engine::ui::Text> BKtopicText;
    engine::WeakRef<engine::ui::Text> BKAText;
    engine::WeakRef<engine::ui::Text> BKBText;
    engine::WeakRef<engine::ui::Text> BKCText;
    engine::WeakRef<engine::ui::Text> ResultText;
    engine::WeakRef<engine::Node> nextbtn;
    engine::WeakRef<engine::Node> surebtn;
    std::string myChoice;
    std::string Answer;
    bool isNext = false;
    std::int32_t index = 0;

    void OnEnter() override;
    void OnExit() override;
    void OnPause() override { UI_Plane::OnPause(); }
    void OnResume() override { UI_Plane::OnResume(); }

    void Next();
    void Sure();
    void SetMyChoice(bool on, const std::string& option);
    void Set();
    engine::Routine next();
    // Reads the question on show and its options aloud ("BK/BK<index>" on the channel "BK").
    void Listen();

    void CameraCheck(Notice&);
    void ChooseBK(Notice&);
    void ChooseBKExit(Notice&);

  private:
    void registerHandlers();
    void play(const std::string& clip);
    // The stored question to open, or 1 (logged) when the stored value is not one of the bank's.
    std::int32_t storedQuestion() const;
    void stopListening();

    // The read-out's own payload, so that it leaves the panel's messages as they were.
    EventArgsExample listenArgs_;
    // The handlers registered at OnEnter, which OnExit (or the end of this panel) removes.
    std::vector<engine::Subscription> handlers_;
};

}  // namespace globelens
