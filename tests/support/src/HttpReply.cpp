#include "testsupport/HttpReply.h"

namespace testsupport {

HttpReply HttpReply::text(std::string body, std::string contentType) {
    HttpReply reply;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

HttpReply HttpReply::binary(std::string bytes) {
    return text(std::move(bytes), "application/octet-stream");
}

HttpReply HttpReply::withStatus(int status, std::string body) {
    HttpReply reply = text(std::move(body));
    reply.status = status;
    return reply;
}

HttpReply HttpReply::redirect(int status, std::string location) {
    HttpReply reply = withStatus(status, "moved");
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

HttpReply HttpReply::truncated(std::string body, std::size_t declaredLength) {
    HttpReply reply = binary(std::move(body));
    reply.contentLength = declaredLength;
    return reply;
}

HttpReply HttpReply::resetAfter(std::string body, std::size_t bytesBeforeReset) {
    HttpReply reply = binary(std::move(body));
    reply.sendOnly = bytesBeforeReset;
    reply.ending = Ending::Reset;
    return reply;
}

HttpReply HttpReply::endlessly(std::string chunk) {
    HttpReply reply = binary(std::move(chunk));
    reply.announceLength = false;
    reply.endless = true;
    return reply;
}

HttpReply HttpReply::stalled() {
    HttpReply reply = binary("never sent");
    reply.gate = std::make_shared<Gate>();
    reply.gateAfter = 0;
    return reply;
}

HttpReply HttpReply::paused(std::string body, std::size_t after, std::shared_ptr<Gate> gate) {
    HttpReply reply = binary(std::move(body));
    reply.gate = std::move(gate);
    reply.gateAfter = after;
    return reply;
}

}  // namespace testsupport
