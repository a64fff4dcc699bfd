#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/core/EventArgs.h"
#include "app/shell/UI_Plane.h"
#include "common/TopicManager.h"
#include "engine/Routine.h"

namespace globelens {

// What sets one topic's panel apart from the others.
struct PanelDifferences {
    // Clip numbers of the narration sequence, in playing order; empty: no narration.
    std::vector<int> narration = {1, 2, 5, 3};
    // A cry button playing clip 5.
    bool cryButton = false;
    // The show page has name, narrate and photo buttons.
    bool clipButtons = true;
    // Choosing an object opens the show page.
    bool showPage = true;
};

// A topic's UI plane: the normal page, the show page with names, introduction and narration,
// the text page and the photo page's entry and exit. It is made for one topic: its manager and
// its differences.
class TopicUIPanel : public UI_Plane {
  public:
    using CameraType = TopicManagerBase::CameraType;

    EventArgsExample EventArgs;

    TopicUIPanel(TopicArea area, PanelDifferences differences);

    void OnEnter() override;
    void OnExit() override;
    void CameraCheck(Notice&);
    void Choose(Notice&);
    void ChooseExit(Notice&);
    engine::Routine automusic();

  protected:
    TopicManagerBase& area() const { return area_(); }
    std::string name(const char* suffix) const { return area().code() + suffix; }
    engine::Node& widget(const char* suffix) const;
    void show(const char* suffix, bool on) const;
    // A choice hides the text page.
    virtual void resetTextPage() { show("TextContentPanel", false); }
    // Runs when the narration sequence starts, before its first clip.
    virtual void beforeNarration() {}

  private:
    void onPress(const char* suffix, std::function<void()> action);
    void playClip(int clip);
    void stopChannel();
    void sendOwn(TopicBranch branch) { area().SendMsg(branch, EventArgs); }
    void registerHandlers(bool add);

    TopicArea area_;
    PanelDifferences differences_;
};

}  // namespace globelens
