#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/core/EventArgs.h"
#include "app/shell/UI_Plane.h"
#include "common/FamilyStyle.h"
#include "common/TopicManager.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"

namespace globelens {

// A topic's UI plane: the normal page, the show page with names, introduction and narration,
// the text page and the photo page's entry and exit. It is made for one topic, whose differences
// the list of topics gives.
class TopicUIPanel : public UI_Plane {
  public:
    using CameraType = TopicManagerBase::CameraType;

    EventArgsExample EventArgs;

    explicit TopicUIPanel(TopicArea area);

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
    void registerHandlers();

    TopicArea area_;
    PanelDifferences differences_;
    // The handlers registered at OnEnter, which OnExit (or the end of this panel) removes.
    std::vector<engine::Subscription> handlers_;
};

}  // namespace globelens
