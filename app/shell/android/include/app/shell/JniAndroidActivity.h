#pragma once

#include "app/shell/AndroidActivity.h"
#include "engine/JavaObject.h"

namespace globelens {

// The activity the app runs in, as the player class's static field "currentActivity" holds it.
class JniAndroidActivity : public AndroidActivity {
  public:
    static constexpr const char* kPlayerClass = "org/globelens/engine/Player";
    static constexpr const char* kActivityType = "Landroid/app/Activity;";

    explicit JniAndroidActivity(JavaVM* vm);
    void call(const std::string& method, const std::vector<std::string>& arguments) override;

  private:
    engine::JavaObject activity_;
};

}  // namespace globelens
