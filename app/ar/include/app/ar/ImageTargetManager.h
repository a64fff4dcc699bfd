#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ar/TargetNamesEvent.h"
#include "engine/Component.h"
#include "engine/Lifeline.h"
#include "engine/Routine.h"
#include "tracker/ar/ArEngine.h"

namespace tracker {
class ArDataset;
class ImageTarget;
class ObjectTracker;
}  // namespace tracker

namespace globelens {

// Makes sure the tracking dataset is on the device (downloading it once), loads and activates
// it, and binds every image target to its content holder. The node's child 0 holds the
// holders of targets 1 to 14 in order, child 1 those of targets 15 and up. The dataset is
// loaded once per process: a manager of a later scene adopts the active dataset loaded from
// the same files (unchanged since) and binds its own holders to it; new files replace it.
class ImageTargetManager : public engine::Component {
  public:
    static constexpr std::string_view kDatasetName = "Quorvane";
    static constexpr std::string_view kRemoteDat = "/Uploads/Quorvane.dat";
    static constexpr std::string_view kRemoteXml = "/Uploads/Quorvane.xml";
    static constexpr std::string_view kDownloadFailedTip = "识别数据下载失败，请检测网络！";

    // Raised after each binding with the names of all image-target objects.
    TargetNamesEvent ImageTargerLoadedEvent;
    std::string m_localFilePath;
    bool m_isLoaded = false;
    tracker::ArDataset* m_dataSet = nullptr;
    tracker::ObjectTracker* m_tracker = nullptr;
    // Absent before the first binding.
    std::optional<std::vector<engine::WeakRef<tracker::ImageTarget>>> m_imageTargetBehaviours;
    // The dataset folder, fixed when the component is created.
    std::string path;
    std::vector<engine::WeakRef<engine::Node>> Earth1;
    std::vector<engine::WeakRef<engine::Node>> Earth2;

    const std::optional<std::vector<engine::WeakRef<tracker::ImageTarget>>>&
    GetImageTargetBehaviours() const {
        return m_imageTargetBehaviours;
    }

    // Why the globe cannot be recognised: one line in each language.
    struct Failure {
        std::string chinese;
        std::string english;
    };
    // Set when the dataset could not be downloaded, stored or loaded; empty otherwise.
    const std::optional<Failure>& failure() const { return failure_; }
    // The enabled manager of the loaded scenes, if any.
    static ImageTargetManager* active();

    // AR engine handlers.
    void OnInitialized();
    void OnStarted();

    // Fetches both files, stores them and starts LoadDataSet.
    engine::Routine DownloadDataSet();
    // Loads (or adopts), activates and binds once; finishes within its first step.
    engine::Routine LoadDataSet();
    void UpdateImageTarget();
    virtual void OnImageTargerLoadedEvent(const std::vector<std::string>& names);

  protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void bind(tracker::ImageTarget& target, int number);
    void fail(Failure failure);
    // A stored pair that does not load is renamed to "<file>.broken-<n>", so that the next
    // start fetches the dataset again instead of failing on it for good.
    void moveAside();
    // The active dataset loaded from `xmlPath` whose files are as they were then.
    static tracker::ArDataset* activeDatasetOf(tracker::ObjectTracker& tracker,
                                               const std::string& xmlPath);

    engine::Subscription initialised_;
    engine::Subscription started_;
    std::optional<Failure> failure_;
};

}  // namespace globelens
