#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Lifeline.h"
#include "engine/Routine.h"
#include "engine/media/Picture.h"
#include "engine/net/RequestOptions.h"
#include "engine/net/UrlEncoding.h"

namespace globelens {

// The app's web client: each request runs as a routine of this component, watched for
// progress, and ends in one of two callbacks. A request that receives nothing for more than
// downTimeOut seconds of game time fails with "连接超时". Routines belong to the component, so
// a scene left with requests in flight drops their replies.
class HttpHelper : public engine::Component {
  public:
    using TextCallback = std::function<void(const std::string&)>;
    using PictureCallback = std::function<void(const engine::Picture&)>;

    static engine::WeakRef<HttpHelper> Instance;
    static std::mutex lockobj;

    float downTimeOut = 15;
    // The app maker's own server; no request of the app goes there yet.
    std::string MainUrl;
    PictureCallback Picsuccess;
    // Options every request of this helper is sent with (a size limit, a label for the log).
    engine::net::RequestOptions options;

    // The first active helper in the loaded scenes, or null when there is none.
    static HttpHelper* GetInstance();

    // A GET of url, or a form POST when a form is given. Either callback may be empty.
    void Post(const std::string& url, std::optional<engine::net::FormFields> form,
              TextCallback Success, TextCallback Fail);
    // A picture scaled by the object store to fit MaxLength x MaxLength; url carries a query.
    void Pic(const std::string& url, int MaxLength, PictureCallback Success, TextCallback Fail);
    // Decodes a picture sent as Base64 text and hands it to Picsuccess.
    void PicSuccess(std::string text);

    // The address Pic asks for.
    static std::string resizedAddress(const std::string& url, int MaxLength);
    // The clean-up PicSuccess does before decoding.
    static std::string cleanBase64(std::string text);

  private:
    engine::Routine postRoutine(std::string url, std::optional<engine::net::FormFields> form,
                                TextCallback Success, TextCallback Fail);
    engine::Routine picRoutine(std::string url, PictureCallback Success, TextCallback Fail);
};

}  // namespace globelens
