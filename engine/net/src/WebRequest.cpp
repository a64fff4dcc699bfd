#include <algorithm>
#include <cctype>

#include "RequestState.h"

namespace engine::net {

namespace {

const WebRequest::State& emptyState() {
    static const WebRequest::State* const state = [] {
        auto* s = new WebRequest::State;
        s->done = true;
        s->result = WebResult::Aborted;
        s->error = "aborted";
        return s;
    }();
    return *state;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

WebRequest::State::~State() {
    releaseTransfer();
}

void WebRequest::State::releaseTransfer() {
    if (client) {
        detachFromClient(*client, *this);
        client = nullptr;
    }
    if (easy) {
        curl_easy_cleanup(easy);
        easy = nullptr;
    }
    if (headerList) {
        curl_slist_free_all(headerList);
        headerList = nullptr;
    }
}

void WebRequest::State::finish(WebResult outcome, std::string errorText) {
    releaseTransfer();
    done = true;
    result = outcome;
    error = std::move(errorText);
}

WebRequest::WebRequest() = default;
WebRequest::WebRequest(std::unique_ptr<State> state) : state_(std::move(state)) {}
WebRequest::~WebRequest() = default;
WebRequest::WebRequest(WebRequest&&) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&&) noexcept = default;

const WebRequest::State& WebRequest::view() const {
    return state_ ? *state_ : emptyState();
}

bool WebRequest::isDone() const {
    return view().done;
}

WebResult WebRequest::result() const {
    return view().result;
}

long WebRequest::statusCode() const {
    return view().status;
}

const std::string& WebRequest::errorText() const {
    return view().error;
}

bool WebRequest::timedOut() const {
    return view().timedOut;
}

float WebRequest::downloadProgress() const {
    const State& s = view();
    if (s.bodyComplete)
        return 1.0f;
    if (s.expectedLength <= 0)
        return 0.0f;
    const double fraction =
        static_cast<double>(s.body.size()) / static_cast<double>(s.expectedLength);
    return static_cast<float>(std::min(fraction, 1.0));
}

std::uint64_t WebRequest::bytesReceived() const {
    return view().body.size();
}

float WebRequest::uploadProgress() const {
    const State& s = view();
    if (s.uploadSize == 0)
        return 1.0f;
    const double fraction = static_cast<double>(s.uploaded) / static_cast<double>(s.uploadSize);
    return static_cast<float>(std::min(fraction, 1.0));
}

std::uint64_t WebRequest::bytesSent() const {
    return view().uploaded;
}

std::span<const std::uint8_t> WebRequest::bytes() const {
    const std::string& body = view().body;
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

std::string_view WebRequest::text() const {
    return view().body;
}

const std::vector<std::pair<std::string, std::string>>& WebRequest::responseHeaders() const {
    return view().headers;
}

std::optional<std::string> WebRequest::responseHeader(std::string_view name) const {
    for (const auto& [key, value] : view().headers) {
        if (equalsIgnoringCase(key, name))
            return value;
    }
    return std::nullopt;
}

void WebRequest::abort() {
    if (state_ && !state_->done)
        state_->finish(WebResult::Aborted, "aborted");
}

}  // namespace engine::net
