#include "engine/net/WebClient.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

#include "ExtraCertificates.h"
#include "RequestState.h"
#include "engine/Log.h"

namespace engine::net {

struct WebClient::Impl {
    WebClientSettings settings;
    ExtraCertificates extraCertificates;
    CURLM* multi = nullptr;
    std::unordered_set<WebRequest::State*> running;

    std::chrono::steady_clock::time_point now() const {
        return settings.clock ? settings.clock() : std::chrono::steady_clock::now();
    }
};

void detachFromClient(WebClient::Impl& client, WebRequest::State& state) {
    curl_multi_remove_handle(client.multi, state.easy);
    client.running.erase(&state);
}

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl initialisation failed");
    });
}

template <typename T>
void set(CURL* easy, CURLoption option, T value) {
    if (const CURLcode code = curl_easy_setopt(easy, option, value); code != CURLE_OK)
        throw std::runtime_error(std::string("web request option rejected: ") +
                                 curl_easy_strerror(code));
}

bool startsWithHttps(const std::string& url) {
    static constexpr std::string_view prefix = "https:";
    return url.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<WebRequest::State*>(user);
    const std::size_t length = size * count;
    if (state.expectedLength < 0) {
        curl_off_t expected = -1;
        if (curl_easy_getinfo(state.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) ==
            CURLE_OK)
            state.expectedLength = expected;
    }
    if (state.maxBytes && state.body.size() + length > state.maxBytes) {
        // Ends the transfer: curl takes a short count as a write error.
        state.tooLarge = true;
        return 0;
    }
    state.body.append(data, length);
    return length;
}

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<WebRequest::State*>(user);
    const std::size_t length = size * count;
    const std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // A new reply starts (after a redirect or an interim reply): forget the last one's.
        state.headers.clear();
        state.body.clear();
        state.expectedLength = -1;
    } else if (const auto colon = line.find(':');
               colon != std::string_view::npos && line[0] != ' ' && line[0] != '\t') {
        state.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                   std::string(trim(line.substr(colon + 1))));
    }
    return length;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploadNow) {
    auto& state = *static_cast<WebRequest::State*>(user);
    state.uploaded =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(uploadNow), state.uploadSize);
    return 0;
}

CURLcode onTlsContext(CURL*, void* context, void* user) {
    static_cast<const ExtraCertificates*>(user)->addTo(static_cast<ssl_ctx_st*>(context));
    return CURLE_OK;
}

}  // namespace

WebClient::WebClient(WebClientSettings settings) : impl_(std::make_unique<Impl>()) {
    initialiseCurlOnce();
    if (!settings.extraCaFile.empty())
        impl_->extraCertificates = ExtraCertificates(settings.extraCaFile);
    impl_->settings = std::move(settings);
    impl_->multi = curl_multi_init();
    if (!impl_->multi)
        throw std::runtime_error("web client could not be created");
}

WebClient::~WebClient() {
    // Copy first: finishing a request takes it out of the set.
    const std::vector<WebRequest::State*> left(impl_->running.begin(), impl_->running.end());
    for (WebRequest::State* state : left)
        state->finish(WebResult::Aborted, "aborted");
    curl_multi_cleanup(impl_->multi);
}

WebRequest WebClient::get(const std::string& url, const RequestOptions& options) {
    return start(url, nullptr, options);
}

WebRequest WebClient::postForm(const std::string& url, const FormFields& fields,
                               const RequestOptions& options) {
    const std::string body = formEncode(fields);
    return start(url, &body, options);
}

WebRequest WebClient::start(const std::string& url, const std::string* formBody,
                            const RequestOptions& options) {
    auto state = std::make_unique<WebRequest::State>();
    state->logName = loggableUrl(url);
    if (!options.label.empty())
        state->logName += " (" + options.label + ")";
    state->easy = curl_easy_init();
    if (!state->easy)
        throw std::runtime_error("web request could not be created");
    CURL* easy = state->easy;
    const WebClientSettings& settings = impl_->settings;

    set(easy, CURLOPT_URL, url.c_str());
    set(easy, CURLOPT_PRIVATE, static_cast<void*>(state.get()));
    set(easy, CURLOPT_ERRORBUFFER, state->errorBuffer);
    set(easy, CURLOPT_WRITEFUNCTION, &onBody);
    set(easy, CURLOPT_WRITEDATA, static_cast<void*>(state.get()));
    set(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    set(easy, CURLOPT_HEADERDATA, static_cast<void*>(state.get()));
    set(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
    set(easy, CURLOPT_XFERINFODATA, static_cast<void*>(state.get()));
    set(easy, CURLOPT_NOPROGRESS, 0L);

    // Web protocols only; an https request never falls back to plain http through a redirect.
    set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_REDIR_PROTOCOLS_STR, startsWithHttps(url) ? "https" : "http,https");
    set(easy, CURLOPT_FOLLOWLOCATION, 1L);
    set(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
    set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!impl_->extraCertificates.empty()) {
        set(easy, CURLOPT_SSL_CTX_FUNCTION, &onTlsContext);
        set(easy, CURLOPT_SSL_CTX_DATA,
            static_cast<void*>(const_cast<ExtraCertificates*>(&impl_->extraCertificates)));
    }
    set(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    set(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
    const auto connectTimeout =
        options.connectTimeout.count() > 0 ? options.connectTimeout : settings.connectTimeout;
    set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    state->maxBytes = options.maxBytes ? options.maxBytes : settings.maxReplyBytes;
    if (state->maxBytes)
        set(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(state->maxBytes));
    // Time limits are kept here, on the client's clock, rather than by the library.
    const auto timeout = options.timeout.count() > 0 ? options.timeout : settings.timeout;
    const auto started = impl_->now();
    if (timeout.count() > 0)
        state->deadline = started + timeout;
    state->lowSpeedBytes = settings.lowSpeedBytes;
    state->lowSpeedTime = settings.lowSpeedTime;
    state->windowStart = started;

    bool hasContentType = false;
    for (const auto& [name, value] : options.headers) {
        std::string line = name + ": " + value;
        if (value.empty())
            line = name + ";";  // curl's way of sending a header with an empty value
        hasContentType = hasContentType || curl_strequal(name.c_str(), "Content-Type");
        state->headerList = curl_slist_append(state->headerList, line.c_str());
    }
    if (formBody) {
        if (!hasContentType)
            state->headerList = curl_slist_append(
                state->headerList, "Content-Type: application/x-www-form-urlencoded");
        // No "Expect: 100-continue" round trip before the body.
        state->headerList = curl_slist_append(state->headerList, "Expect:");
        state->uploadSize = formBody->size();
        set(easy, CURLOPT_POST, 1L);
        set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(formBody->size()));
        set(easy, CURLOPT_COPYPOSTFIELDS, formBody->c_str());
    }
    if (state->headerList)
        set(easy, CURLOPT_HTTPHEADER, state->headerList);

    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK)
        throw std::runtime_error("web request could not be started");
    state->client = impl_.get();
    impl_->running.insert(state.get());
    return WebRequest(std::move(state));
}

void WebClient::poll() {
    // Nothing to advance: keep an idle frame free of library calls.
    if (impl_->running.empty())
        return;
    int stillRunning = 0;
    curl_multi_perform(impl_->multi, &stillRunning);
    collectFinished();
    enforceTimeLimits();
}

void WebClient::enforceTimeLimits() {
    const auto now = impl_->now();
    std::vector<WebRequest::State*> late;
    for (WebRequest::State* state : impl_->running) {
        if (now >= state->deadline) {
            late.push_back(state);
            continue;
        }
        if (!state->lowSpeedBytes || now - state->windowStart < state->lowSpeedTime)
            continue;
        const double seconds = std::chrono::duration<double>(now - state->windowStart).count();
        const std::size_t received = state->body.size() - state->windowBytes;
        if (static_cast<double>(received) < static_cast<double>(state->lowSpeedBytes) * seconds)
            late.push_back(state);
        state->windowStart = now;
        state->windowBytes = state->body.size();
    }
    for (WebRequest::State* state : late) {
        const bool overall = now >= state->deadline;
        std::string text =
            overall ? "timed out: not done in the time allowed"
                    : "timed out: fewer than " + std::to_string(state->lowSpeedBytes) +
                          " bytes a second came for " +
                          std::to_string(
                              std::chrono::duration_cast<std::chrono::seconds>(state->lowSpeedTime)
                                  .count()) +
                          " s";
        state->timedOut = true;
        std::string().swap(state->body);
        state->finish(WebResult::NetworkError, std::move(text));
        Log::warning("web request " + state->logName + " failed: " + state->error);
    }
}

void WebClient::pollFor(std::chrono::milliseconds maxWait) {
    if (impl_->running.empty())
        return;
    int ready = 0;
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(maxWait.count()), &ready);
    poll();
}

std::size_t WebClient::activeCount() const {
    return impl_->running.size();
}

void WebClient::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* user = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
        auto& state = *static_cast<WebRequest::State*>(user);
        const CURLcode code = message->data.result;
        curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &state.status);
        if (code == CURLE_OK) {
            state.bodyComplete = true;
            state.uploaded = state.uploadSize;
            if (state.status >= 400) {
                state.finish(WebResult::HttpError, "HTTP " + std::to_string(state.status));
                Log::warning("web request " + state.logName + " failed: " + state.error);
            } else {
                state.finish(WebResult::Success, {});
            }
        } else {
            std::string text = state.errorBuffer[0] ? state.errorBuffer : curl_easy_strerror(code);
            if (state.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                text = "the reply is larger than " + std::to_string(state.maxBytes) + " bytes";
                std::string().swap(state.body);
            }
            state.timedOut = code == CURLE_OPERATION_TIMEDOUT;
            state.finish(WebResult::NetworkError, std::move(text));
            Log::warning("web request " + state.logName + " failed: " + state.error);
        }
    }
}

}  // namespace engine::net
