#pragma once

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TQ/TQManager.h"
#include "app/core/EventArgs.h"
#include "app/shell/UI_Plane.h"
#include "engine/Lifeline.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"

namespace globelens {

// The weather topic's plane: the normal page, the search page and the result page. A typed
// name or a pressed place marker is looked up in the city table and its daily forecast asked
// for through the scene's HttpHelper; the reply fills the result page.
class TQUIPanel : public UI_Plane {
  public:
    EventArgsExample EventArgs;
    // The local clock the date line is read from; replaceable for tests.
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };

    // The panel of the plane now in the scene, or null.
    static TQUIPanel* current();

    void OnEnter() override;
    void OnExit() override;
    void OnPause() override {}
    void OnResume() override {}

    void CameraCheck(Notice&);
    void ChooseTQ(Notice&);
    void ChooseTQExit(Notice&);
    void ShowPanel();
    void SearchSuccess(const std::string& text);
    void SearchFail(const std::string& text);
    engine::Routine automusic();

    // The search with `text`, as the search button runs it with the typed name. With
    // `onlyWhenIdle`, an identical request still in flight is not sent again (a held marker).
    void Search(const std::string& text, bool onlyWhenIdle = false);

    // Requests sent and not yet answered.
    std::size_t inFlight() const { return inFlight_.size(); }

  protected:
    void onDestroy() override;

  private:
    engine::Node& widget(const char* name) const;
    void show(const char* name, bool on) const;
    void setText(const char* name, const std::string& text) const;
    void onPress(const char* name, std::function<void()> action);
    void playClip(const std::string& clip);
    void fill(const struct WeatherReply& reply);

    std::vector<engine::Subscription> handlers_;
    std::multiset<std::string> inFlight_;
    bool toldNoKey_ = false;
};

}  // namespace globelens
