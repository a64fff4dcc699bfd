#include "app/ar/ImageTargetManager.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/ar/DatasetSettings.h"
#include "app/ar/GlobeAnchor.h"
#include "app/ar/ImageTrackableEventHandler.h"
#include "app/shell/GameControl.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ReplaceFile.h"
#include "engine/Resources.h"
#include "engine/net/WebSystem.h"
#include "tracker/ar/ArDataset.h"
#include "tracker/ar/ImageTarget.h"
#include "tracker/ar/ObjectTracker.h"
#include "tracker/ar/TurnOffRendering.h"

namespace globelens {

namespace {

constexpr int kFirstSetEnd = 14;
constexpr int kSecondSetStart = 15;

void showDownloadTip() {
    if (GameControl* control = GameControl::find())
        control->showTip(std::string(ImageTargetManager::kDownloadFailedTip));
    else
        engine::Log::warning(std::string(ImageTargetManager::kDownloadFailedTip));
}

// The pair is held in memory until stored: the DAT file may be up to 64 MB, the XML file no
// more than a load reads.
constexpr std::size_t kMaxDatBytes = 64u << 20;
constexpr std::size_t kMaxXmlBytes = 16u << 20;

engine::net::RequestOptions datasetRequest(std::size_t maxBytes) {
    engine::net::RequestOptions options;
    options.label = "tracking dataset";
    options.maxBytes = maxBytes;
    return options;
}

ImageTargetManager* g_active = nullptr;

}  // namespace

ImageTargetManager* ImageTargetManager::active() {
    return g_active;
}

void ImageTargetManager::onEnable() {
    g_active = this;
}

void ImageTargetManager::onDisable() {
    if (g_active == this)
        g_active = nullptr;
}

void ImageTargetManager::fail(Failure failure) {
    engine::Log::warning("the globe cannot be recognised: " + failure.english);
    failure_ = std::move(failure);
}

void ImageTargetManager::moveAside() {
    namespace fs = std::filesystem;
    const fs::path xml = m_localFilePath;
    fs::path dat = xml;
    dat.replace_extension(".dat");
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        const std::string suffix = ".broken-" + std::to_string(n);
        const fs::path xmlAside = xml.string() + suffix;
        const fs::path datAside = dat.string() + suffix;
        if (fs::exists(fs::symlink_status(xmlAside, error)) ||
            fs::exists(fs::symlink_status(datAside, error)))
            continue;
        // The XML first: without it the next start fetches the pair again.
        fs::rename(xml, xmlAside, error);
        if (error)
            break;
        if (fs::exists(fs::symlink_status(dat, error)))
            fs::rename(dat, datAside, error);
        engine::Log::error("the stored tracking dataset does not load; moved it to " +
                           xmlAside.string());
        return;
    }
    engine::Log::error("the stored tracking dataset does not load and could not be moved aside: " +
                       error.message());
}

void ImageTargetManager::onCreate() {
    if (const auto* settings = engine().findService<DatasetSettings>())
        path = settings->datasetFolder().string();
}

void ImageTargetManager::onStart() {
    m_isLoaded = false;
    auto* ar = engine().system<tracker::ArEngine>();
    if (!ar)
        return;  // no AR engine: nothing to register with
    const engine::WeakRef<ImageTargetManager> self(this);
    initialised_ = ar->onInitialised([self] {
        if (auto* s = self.get())
            s->OnInitialized();
    });
    started_ = ar->onStarted([self] {
        if (auto* s = self.get())
            s->OnStarted();
    });
}

void ImageTargetManager::onDestroy() {
    initialised_.reset();
    started_.reset();
    if (engine().system<tracker::ArEngine>()) {
        // A loaded dataset stays for the next scenes; one that never loaded is of no use.
        if (m_dataSet && !m_dataSet->isActive() && m_tracker)
            m_tracker->destroyDataset(*m_dataSet);
    }
}

void ImageTargetManager::OnInitialized() {
    if (path.empty()) {
        engine::Log::error("no dataset folder: the app provides no dataset settings");
        return;
    }
    m_localFilePath = path + "/" + std::string(kDatasetName) + ".xml";
    std::error_code error;
    // Only the XML decides: a pair stored by this component always has its DAT file.
    if (std::filesystem::exists(m_localFilePath, error))
        startRoutine("LoadDataSet", LoadDataSet());
    else
        startRoutine("DownloadDataSet", DownloadDataSet());
}

void ImageTargetManager::OnStarted() {
    if (auto* ar = engine().system<tracker::ArEngine>())
        ar->setFocusMode(tracker::FocusMode::ContinuousAuto);
}

engine::Routine ImageTargetManager::DownloadDataSet() {
    auto* web = engine().system<engine::net::WebSystem>();
    const auto* settings = engine().findService<DatasetSettings>();
    if (!web || !settings || settings->server.empty()) {
        engine::Log::warning("the tracking dataset cannot be downloaded: no dataset server is set");
        showDownloadTip();
        fail({"没有设置识别数据的服务器", "no dataset server is set"});
        co_return;
    }
    auto& client = web->client();

    auto dat = client.get(settings->url(kRemoteDat), datasetRequest(kMaxDatBytes));
    co_await engine::until([&dat] { return dat.isDone(); });
    if (!dat.succeeded()) {
        engine::Log::warning(std::string(kRemoteDat) + " not downloaded: " + dat.errorText());
        showDownloadTip();
    }
    auto xml = client.get(settings->url(kRemoteXml), datasetRequest(kMaxXmlBytes));
    co_await engine::until([&xml] { return xml.isDone(); });
    if (!xml.succeeded()) {
        engine::Log::warning(std::string(kRemoteXml) + " not downloaded: " + xml.errorText());
        showDownloadTip();
    }
    // Only a complete pair is stored: the XML alone makes the next start load locally, so it
    // must never stand beside a missing, failed or older DAT file. Nothing stored, nothing to
    // load; the next start downloads again.
    if (!dat.succeeded() || !xml.succeeded()) {
        const std::string reason = !dat.succeeded() ? dat.errorText() : xml.errorText();
        fail({"识别数据下载失败：" + reason, "the download failed: " + reason});
        co_return;
    }

    std::error_code error;
    try {
        engine::createPrivateFolders(path);
    } catch (const std::filesystem::filesystem_error& e) {
        error = e.code();
    }
    if (error) {
        engine::Log::error("cannot create the dataset folder " + path + ": " + error.message());
        fail({"无法保存识别数据：" + error.message(),
              "the dataset cannot be stored: " + error.message()});
        co_return;
    }
    try {
        engine::replaceFile(std::filesystem::path(path) / (std::string(kDatasetName) + ".dat"),
                            dat.bytes());
        engine::replaceFile(m_localFilePath, xml.bytes());  // last: it marks the pair complete
    } catch (const std::exception& e) {
        engine::Log::error(std::string("cannot store the tracking dataset: ") + e.what());
        fail({std::string("无法保存识别数据：") + e.what(),
              std::string("the dataset cannot be stored: ") + e.what()});
        co_return;
    }
    startRoutine("LoadDataSet", LoadDataSet());
}

engine::Routine ImageTargetManager::LoadDataSet() {
    auto* ar = engine().system<tracker::ArEngine>();
    if (!ar || !ar->isEnabled() || m_isLoaded)
        co_return;
    if (!m_tracker)
        m_tracker = &ar->objectTracker();
    // The dataset outlives the scene that loaded it: a later scene binds to the one already
    // active instead of loading another copy of the same targets, which would make every
    // target match twice and be found by neither copy.
    if (tracker::ArDataset* kept = activeDatasetOf(*m_tracker, m_localFilePath)) {
        m_dataSet = kept;
        m_isLoaded = true;
        m_tracker->provideImageTargets(*kept);
        m_tracker->start();
        UpdateImageTarget();
        co_return;
    }
    if (!m_dataSet)
        m_dataSet = &m_tracker->createDataset();
    m_tracker->stop();
    if (m_dataSet->load(m_localFilePath)) {
        m_isLoaded = true;
        // New files replace what was loaded from the old ones at the same place.
        for (tracker::ArDataset* old : m_tracker->datasets())
            if (old != m_dataSet && old->path() == m_localFilePath)
                m_tracker->destroyDataset(*old);
        m_tracker->activateDataset(*m_dataSet);
        m_tracker->start();
        failure_.reset();
        UpdateImageTarget();
    } else {
        m_isLoaded = false;
        std::error_code error;
        std::filesystem::path dat = m_localFilePath;
        dat.replace_extension(".dat");
        const bool complete = std::filesystem::exists(dat, error);
        moveAside();
        if (complete)
            fail({"保存的识别数据已损坏，下次启动时会重新获取",
                  "the stored dataset is damaged; it is fetched again at the next start"});
        else
            fail({"保存的识别数据不完整，下次启动时会重新获取",
                  "the stored dataset is incomplete; it is fetched again at the next start"});
    }
}

tracker::ArDataset* ImageTargetManager::activeDatasetOf(tracker::ObjectTracker& tracker,
                                                        const std::string& xmlPath) {
    for (tracker::ArDataset* dataset : tracker.activeDatasets())
        if (dataset->path() == xmlPath && !dataset->filesChanged())
            return dataset;
    return nullptr;
}

void ImageTargetManager::UpdateImageTarget() {
    engine::Node& self = node();
    if (self.childCount() > 0)
        for (engine::Node* holder : self.child(0).children())
            Earth1.emplace_back(holder);
    if (self.childCount() > 1)
        for (engine::Node* holder : self.child(1).children())
            Earth2.emplace_back(holder);

    auto* ar = engine().system<tracker::ArEngine>();
    m_imageTargetBehaviours.emplace();
    if (ar)
        for (tracker::ImageTarget* target : ar->imageTargets())
            m_imageTargetBehaviours->emplace_back(target);

    const auto layout = loadGlobeLayout(m_localFilePath, engine().findService<engine::Resources>());
    std::vector<std::string> names;
    for (const auto& ref : *m_imageTargetBehaviours) {
        tracker::ImageTarget* target = ref.get();
        if (!target)
            continue;
        engine::Node& targetNode = target->node();
        targetNode.addComponent<ImageTrackableEventHandler>();
        targetNode.addComponent<tracker::TurnOffRendering>();
        names.push_back(targetNode.name());
        try {
            bind(*target, parseInteger(target->trackableName()));
            if (layout && !placeGlobeAnchor(targetNode, target->trackableName(), *layout))
                engine::Log::warning("image target \"" + target->trackableName() +
                                     "\" has no place in the globe layout");
        } catch (const std::exception& e) {
            engine::Log::warning(e.what());
        }
    }
    OnImageTargerLoadedEvent(names);
}

void ImageTargetManager::bind(tracker::ImageTarget& target, int number) {
    const bool first = number <= kFirstSetEnd;
    const auto& holders = first ? Earth1 : Earth2;
    const long index = first ? number - 1L : number - static_cast<long>(kSecondSetStart);
    if (index < 0 || index >= static_cast<long>(holders.size()))
        throw std::out_of_range("image target \"" + target.trackableName() +
                                "\" has no content holder: the " + (first ? "first" : "second") +
                                " set holds " + std::to_string(holders.size()));
    engine::Node* holder = holders[static_cast<std::size_t>(index)].get();
    if (!holder)
        throw std::runtime_error("the content holder of image target \"" + target.trackableName() +
                                 "\" is gone");
    engine::Node& targetNode = target.node();
    holder->setParent(&targetNode, true);
    targetNode.setParent(&node().child(first ? 0 : 1), true);
}

void ImageTargetManager::OnImageTargerLoadedEvent(const std::vector<std::string>& names) {
    if (!ImageTargerLoadedEvent.empty())
        ImageTargerLoadedEvent.raise(names);
}

}  // namespace globelens
