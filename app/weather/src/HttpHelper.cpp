#include "app/weather/HttpHelper.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/media/Base64.h"
#include "engine/media/PictureCodec.h"
#include "engine/net/WebSystem.h"

namespace globelens {

engine::WeakRef<HttpHelper> HttpHelper::Instance;
std::mutex HttpHelper::lockobj;

namespace {

HttpHelper* firstActive(engine::Node& node) {
    if (!node.activeInHierarchy())
        return nullptr;
    if (auto* helper = node.getComponent<HttpHelper>(); helper && helper->isActiveAndEnabled())
        return helper;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (HttpHelper* found = firstActive(node.child(i)))
            return found;
    return nullptr;
}

engine::net::WebClient& webClient(engine::Engine& engine) {
    auto* web = engine.system<engine::net::WebSystem>();
    if (!web)
        throw std::logic_error("HttpHelper needs the engine's web system");
    return web->client();
}

// Progress as bytes received, so that a reply of unknown length moving counts too.
struct StallWatch {
    std::uint64_t process = 0;
    double timeout = 0;

    // True when the request has received nothing for longer than the limit.
    bool stalled(const engine::net::WebRequest& request, double now, float limit) {
        if (request.bytesReceived() > process) {
            process = request.bytesReceived();
            timeout = now;
        }
        return now - timeout > static_cast<double>(limit);
    }
};

}  // namespace

HttpHelper* HttpHelper::GetInstance() {
    std::lock_guard<std::mutex> guard(lockobj);
    if (!Instance && engine::Engine::exists()) {
        Instance = nullptr;
        for (engine::Scene* scene : engine::Engine::current().loadedScenes()) {
            for (engine::Node* root : scene->roots())
                if (HttpHelper* found = firstActive(*root)) {
                    Instance = found;
                    break;
                }
            if (Instance)
                break;
        }
    }
    return Instance.get();
}

void HttpHelper::Post(const std::string& url, std::optional<engine::net::FormFields> form,
                      TextCallback Success, TextCallback Fail) {
    startRoutine("Post", postRoutine(url, std::move(form), std::move(Success), std::move(Fail)));
}

engine::Routine HttpHelper::postRoutine(std::string url,
                                        std::optional<engine::net::FormFields> form,
                                        TextCallback Success, TextCallback Fail) {
    auto& client = webClient(engine());
    engine::net::WebRequest request =
        form ? client.postForm(url, *form, options) : client.get(url, options);
    StallWatch watch{0, engine().time()};
    while (!request.isDone()) {
        if (watch.stalled(request, engine().time(), downTimeOut) && Fail) {
            // Released here: the transfer is cancelled.
            request = engine::net::WebRequest();
            Fail("连接超时");
            co_return;
        }
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
    if (!request.succeeded()) {
        if (Fail)
            Fail("网络异常：" + request.errorText());
        co_return;
    }
    if (Success)
        Success(std::string(request.text()));
}

std::string HttpHelper::resizedAddress(const std::string& url, int MaxLength) {
    const std::string side = std::to_string(MaxLength);
    return url + "&x-oss-process=image/resize,m_lfit,h_" + side + ",w_" + side;
}

void HttpHelper::Pic(const std::string& url, int MaxLength, PictureCallback Success,
                     TextCallback Fail) {
    if (!Success || !Fail)
        throw std::invalid_argument("Pic needs both callbacks");
    startRoutine("Pic",
                 picRoutine(resizedAddress(url, MaxLength), std::move(Success), std::move(Fail)));
}

engine::Routine HttpHelper::picRoutine(std::string url, PictureCallback Success,
                                       TextCallback Fail) {
    engine::net::WebRequest request = webClient(engine()).get(url, options);
    StallWatch watch{0, engine().time()};
    while (!request.isDone()) {
        if (watch.stalled(request, engine().time(), downTimeOut)) {
            request = engine::net::WebRequest();
            Fail("连接超时");
            co_return;
        }
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
    // Only a transfer without a reply fails; an error status still carries a body to decode.
    if (request.result() == engine::net::WebResult::NetworkError ||
        request.result() == engine::net::WebResult::Aborted) {
        Fail(request.errorText());
        co_return;
    }
    const auto bytes = request.bytes();
    std::optional<engine::Picture> picture = engine::decodePicture(bytes);
    Success(picture ? *picture : engine::Picture());
    co_await engine::endOfFrame();
}

std::string HttpHelper::cleanBase64(std::string text) {
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    text = text.substr(begin, end - begin);
    static constexpr std::string_view prefix = "data:image/jpeg;base64,";
    for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix))
        text.erase(at, prefix.size());
    std::string out;
    out.reserve(text.size() + 3);
    for (char c : text) {
        if (c == '%' || c == ',')
            continue;
        out.push_back(c == ' ' ? '+' : c);
    }
    while (out.size() % 4 != 0)
        out.push_back('=');
    return out;
}

void HttpHelper::PicSuccess(std::string text) {
    const auto bytes = engine::base64Decode(cleanBase64(std::move(text)));
    engine::Picture picture = engine::decodePictureBytes(bytes);
    if (Picsuccess)
        Picsuccess(picture);
}

}  // namespace globelens
