#include "testsupport/TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "testsupport/TempDir.h"
#include "testsupport/TestCertificateAuthority.h"

namespace testsupport {

namespace {

constexpr std::size_t maxHeadSize = 64 * 1024;

// One accepted connection, plain or TLS.
class Channel {
  public:
    Channel(int fd, SSL_CTX* tls) : fd_(fd) {
        if (tls) {
            ssl_ = SSL_new(tls);
            if (!ssl_ || SSL_set_fd(ssl_, fd) != 1)
                throw std::runtime_error("test server: TLS set-up failed");
        }
    }
    ~Channel() {
        if (ssl_)
            SSL_free(ssl_);
        ERR_clear_error();
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    bool handshake() { return !ssl_ || SSL_accept(ssl_) == 1; }

    // Bytes read, 0 at the end of the stream, negative on failure.
    long read(char* buffer, std::size_t size) {
        if (!ssl_)
            return ::recv(fd_, buffer, size, 0);
        const int got = SSL_read(ssl_, buffer, static_cast<int>(size));
        if (got > 0)
            return got;
        return SSL_get_error(ssl_, got) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }

    bool write(std::string_view data) {
        while (!data.empty()) {
            long sent;
            if (ssl_)
                sent = SSL_write(ssl_, data.data(), static_cast<int>(data.size()));
            else
                sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    void closeOrderly() {
        if (ssl_)
            SSL_shutdown(ssl_);
        ::shutdown(fd_, SHUT_WR);
    }

  private:
    int fd_;
    SSL* ssl_ = nullptr;
};

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Parses the request line and headers; false when they are not HTTP.
bool parseHead(std::string_view head, HttpRequest& request) {
    const auto lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    const auto space1 = line.find(' ');
    const auto space2 = line.rfind(' ');
    if (space1 == std::string_view::npos || space2 == space1)
        return false;
    request.method = line.substr(0, space1);
    request.target = line.substr(space1 + 1, space2 - space1 - 1);
    const auto question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos)
        request.query = request.target.substr(question + 1);

    std::string_view rest =
        lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        const std::string_view header = rest.substr(0, end);
        if (const auto colon = header.find(':'); colon != std::string_view::npos)
            request.headers.emplace_back(std::string(trim(header.substr(0, colon))),
                                         std::string(trim(header.substr(colon + 1))));
        if (end == std::string_view::npos)
            break;
        rest = rest.substr(end + 2);
    }
    return true;
}

}  // namespace

struct TestServer::Impl {
    Transport transport;
    TempDir folder;
    SSL_CTX* tls = nullptr;
    int listenFd = -1;
    std::thread acceptor;

    mutable std::mutex mutex;
    std::map<std::string, HttpHandler> routes;
    HttpHandler otherwise;
    std::vector<HttpRequest> received;
    std::vector<std::thread> connections;
    std::set<int> openSockets;
    std::vector<std::shared_ptr<Gate>> gates;
    bool stopping = false;
    bool stopped = false;

    void acceptLoop();
    void serve(int fd);
    void respond(Channel& channel, const HttpReply& reply);
    HttpReply dispatch(const HttpRequest& request);
    void closeSocket(int fd, bool reset);
};

void TestServer::Impl::acceptLoop() {
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex);
        if (stopping) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        openSockets.insert(fd);
        connections.emplace_back([this, fd] { serve(fd); });
    }
}

void TestServer::Impl::closeSocket(int fd, bool reset) {
    {
        std::lock_guard lock(mutex);
        openSockets.erase(fd);
    }
    if (reset) {
        // Closing with a zero linger time sends a reset instead of the orderly FIN.
        const linger abortive{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    }
    ::close(fd);
}

HttpReply TestServer::Impl::dispatch(const HttpRequest& request) {
    HttpHandler handler;
    {
        std::lock_guard lock(mutex);
        received.push_back(request);
        if (const auto found = routes.find(request.path); found != routes.end())
            handler = found->second;
        else
            handler = otherwise;
    }
    if (!handler)
        return HttpReply::withStatus(404, "no route for " + request.path);
    try {
        return handler(request);
    } catch (const std::exception& failure) {
        return HttpReply::withStatus(500, std::string("handler failed: ") + failure.what());
    }
}

void TestServer::Impl::serve(int fd) {
    bool reset = false;
    {
        Channel channel(fd, tls);
        if (channel.handshake()) {
            std::string buffer;
            char chunk[16 * 1024];
            std::size_t headEnd = std::string::npos;
            while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos &&
                   buffer.size() < maxHeadSize) {
                const long got = channel.read(chunk, sizeof chunk);
                if (got <= 0)
                    break;
                buffer.append(chunk, static_cast<std::size_t>(got));
            }
            HttpRequest request;
            if (headEnd != std::string::npos &&
                parseHead(std::string_view(buffer).substr(0, headEnd), request)) {
                if (const auto expect = request.header("Expect");
                    expect && *expect == "100-continue")
                    channel.write("HTTP/1.1 100 Continue\r\n\r\n");
                std::size_t length = 0;
                if (const auto value = request.header("Content-Length"))
                    length = std::stoul(*value);
                request.body = buffer.substr(headEnd + 4);
                while (request.body.size() < length) {
                    const long got = channel.read(chunk, sizeof chunk);
                    if (got <= 0)
                        break;
                    request.body.append(chunk, static_cast<std::size_t>(got));
                }
                const HttpReply reply = dispatch(request);
                respond(channel, reply);
                reset = reply.ending == HttpReply::Ending::Reset;
            }
            if (!reset)
                channel.closeOrderly();
        }
    }
    closeSocket(fd, reset);
}

void TestServer::Impl::respond(Channel& channel, const HttpReply& reply) {
    std::string head =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    if (reply.announceLength)
        head +=
            "Content-Length: " + std::to_string(reply.contentLength.value_or(reply.body.size())) +
            "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";

    const std::string_view body =
        std::string_view(reply.body)
            .substr(0, std::min(reply.sendOnly.value_or(reply.body.size()), reply.body.size()));
    if (reply.endless) {
        if (!channel.write(head))
            return;
        while (channel.write(body)) {
            std::lock_guard lock(mutex);
            if (stopping)
                return;
        }
        return;
    }
    if (!reply.gate || reply.gateAfter > body.size()) {
        channel.write(head + std::string(body));
        return;
    }
    if (!channel.write(head + std::string(body.substr(0, reply.gateAfter))))
        return;
    {
        std::lock_guard lock(mutex);
        if (stopping)
            return;
        gates.push_back(reply.gate);
    }
    if (reply.gate->wait())
        channel.write(body.substr(reply.gateAfter));
}

TestServer::TestServer(Transport transport) : impl_(std::make_unique<Impl>()) {
    // A client that goes away mid-reply must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    impl_->transport = transport;

    if (transport == Transport::Https) {
        const TestCertificateAuthority authority;
        const TestCertificate server = authority.issueServerCertificate({"IP:127.0.0.1"});
        caFile_ = impl_->folder.write("ca.pem", authority.certificatePem());
        const std::string certificateFile =
            impl_->folder.write("server.pem", server.certificatePem);
        const std::string keyFile = impl_->folder.write("server-key.pem", server.privateKeyPem);
        impl_->tls = SSL_CTX_new(TLS_server_method());
        if (!impl_->tls || SSL_CTX_set_min_proto_version(impl_->tls, TLS1_2_VERSION) != 1 ||
            SSL_CTX_use_certificate_file(impl_->tls, certificateFile.c_str(), SSL_FILETYPE_PEM) !=
                1 ||
            SSL_CTX_use_PrivateKey_file(impl_->tls, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_check_private_key(impl_->tls) != 1)
            throw std::runtime_error("test server: TLS context failed");
    }

    impl_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (impl_->listenFd < 0 ||
        ::bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(impl_->listenFd, 64) != 0 ||
        ::getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    impl_->acceptor = std::thread([this] { impl_->acceptLoop(); });
}

TestServer::~TestServer() {
    stop();
    if (impl_->tls)
        SSL_CTX_free(impl_->tls);
}

void TestServer::stop() {
    std::vector<std::shared_ptr<Gate>> gates;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopped)
            return;
        impl_->stopped = true;
        impl_->stopping = true;
        gates = impl_->gates;
        // Wakes connection threads blocked in a read.
        for (const int fd : impl_->openSockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (const auto& gate : gates)
        gate->cancel();
    ::shutdown(impl_->listenFd, SHUT_RDWR);
    impl_->acceptor.join();
    // No thread is added once the acceptor has ended.
    for (auto& connection : impl_->connections)
        connection.join();
    ::close(impl_->listenFd);
}

void TestServer::route(const std::string& path, HttpReply reply) {
    route(path, [reply = std::move(reply)](const HttpRequest&) { return reply; });
}

void TestServer::route(const std::string& path, HttpHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = std::move(handler);
}

void TestServer::fallback(HttpHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->otherwise = std::move(handler);
}

std::string TestServer::origin() const {
    return std::string(impl_->transport == Transport::Https ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(port_);
}

std::string TestServer::url(std::string_view target) const {
    return origin() + std::string(target);
}

std::vector<HttpRequest> TestServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

}  // namespace testsupport
