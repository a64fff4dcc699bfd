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
// the text page and the photo page (shutter, preview and share). It is made for one topic, whose
// differences the list of topics gives.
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
    // The shutter: hides the page's buttons, saves the screen as Test.png in the data folder
    // and shows it as the preview.
    engine::Routine shoot();
    // Back to the shutter, then the picture goes to share target "1" or "2".
    void Share1();
    void Share2();

  protected:
    TopicManagerBase& area() const { return area_(); }
    std::string name(const char* suffix) const { return area().code() + suffix; }
    engine::Node& widget(const char* suffix) const;
    void show(const char* suffix, bool on) const;
    // A choice hides the text page.
    virtual void resetTextPage() { show("TextContentPanel", false); }
    // Runs when the narration sequence starts, before its first clip.
    virtual void beforeNarration() {}
    // Share1 shows the shutter again through this.
    virtual void showShutterForShare1() { show("Photo", true); }
    // Whether the photo page takes and shares pictures; where not, its shutter and share buttons
    // do nothing and the preview has no close button.
    virtual bool takesPhotos() const { return true; }

  private:
    void onPress(const char* suffix, std::function<void()> action);
    void playClip(int clip);
    void stopChannel();
    void sendOwn(TopicBranch branch) { area().SendMsg(branch, EventArgs); }
    void registerHandlers();
    void addPhotoPageHandlers();
    void closePreview();
    // Back to the shutter state; `showShutter` shows the shutter button.
    void resetPhotoPage(const std::function<void()>& showShutter);
    void share(const char* target);

    TopicArea area_;
    PanelDifferences differences_;
    // The handlers registered at OnEnter, which OnExit (or the end of this panel) removes.
    std::vector<engine::Subscription> handlers_;
};

}  // namespace globelens
