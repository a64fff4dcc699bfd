#pragma once

#include <mutex>
#include <string>

#include "app/shell/platformType.h"
#include "engine/Component.h"
#include "engine/Lifeline.h"

namespace globelens {

class AndroidActivity;

// The bridge to the app's host side: hands over share requests and the app's final exit. Placed
// once by the scene data; once started it survives every scene change.
class UTO : public engine::Component {
  public:
    platformType platform = platformType::None;
    // The hosting activity, taken at start on Android; null elsewhere.
    AndroidActivity* jo = nullptr;

    // The bridge of the run (the first one in the loaded scenes), or null.
    static UTO* GetInstance();

    // Hands the picture file `value2` (an absolute path) to the host's share target `value1`
    // ("1" or "2"). Fire and forget: nothing comes back.
    void Share(const std::string& value1, const std::string& value2);

    // The app's last step: drops the global control and the audio root with its channels, hands
    // control back to the host and removes the bridge itself.
    void Return();

  protected:
    void onStart() override;

  private:
    // With the desktop's picture share: "1" keeps a copy among the user's pictures, "2" opens the
    // viewer; the user is told what happened.
    void shareOnDesktop(const std::string& target, const std::string& path);

    static inline engine::WeakRef<UTO> Instance;
    static inline std::mutex obj;
};

}  // namespace globelens
