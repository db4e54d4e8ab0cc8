#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port) for the HTTP client's tests. Each
// connection gets a thread; the request path picks the behaviour:
//   /ok             200 "hello salon"
//   /missing        404 "no such page"
//   /no-content     204, no body
//   /silent         reads the request and never answers
//   /huge           200 announcing 64 MiB (Content-Length), then streams it
//   /huge-stream    200 with no length, streaming 64 MiB until the peer goes away
//   /drip           200 with a 20-byte body sent one byte every 50 ms
//   /to-ok          302 to /ok
//   /to-file        302 to file:///etc/passwd
// Header-only: engine and game tests both use it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace salon_test {

class LoopbackHttpServer {
public:
    static constexpr size_t kHugeBytes = 64u << 20;
    static constexpr int kDripBytes = 20;
    static constexpr int kDripGapMs = 50;

    LoopbackHttpServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 16) != 0) return;
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackHttpServer() {
        stop_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> conns;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            conns.swap(connections_);
        }
        for (auto& t : conns) t.join();
        ::close(listen_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    /// Requests that reached the server so far.
    int requests() const { return requests_; }

    /// A port on 127.0.0.1 where nothing listens (bound, then closed).
    static int closedPort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return ntohs(addr.sin_port);
    }

private:
    // Waits for `fd` to be ready, a few ms at a time, so every thread notices stop_ quickly.
    bool wait(int fd, short events) {
        pollfd p{fd, events, 0};
        while (!stop_) {
            int r = ::poll(&p, 1, 10);
            if (r > 0) return true;
            if (r < 0) return false;
        }
        return false;
    }

    void acceptLoop() {
        while (wait(listen_, POLLIN)) {
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
        }
    }

    bool sendAll(int fd, const char* data, size_t n) {
        while (n > 0) {
            if (!wait(fd, POLLOUT)) return false;
            ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
            if (w <= 0) return false;
            data += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }
    bool sendText(int fd, const std::string& s) { return sendAll(fd, s.data(), s.size()); }

    static std::string head(int status, const char* reason, const std::string& extra) {
        return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nConnection: close\r\n" + extra + "\r\n";
    }

    void serve(int fd) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!wait(fd, POLLIN)) return;
            ssize_t r = ::recv(fd, buf, sizeof buf, 0);
            if (r <= 0) return;
            request.append(buf, static_cast<size_t>(r));
        }
        ++requests_;
        const size_t sp = request.find(' ');
        const std::string path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);

        if (path == "/ok") {
            sendText(fd, head(200, "OK", "Content-Length: 11\r\n") + "hello salon");
        } else if (path == "/missing") {
            sendText(fd, head(404, "Not Found", "Content-Length: 12\r\n") + "no such page");
        } else if (path == "/no-content") {
            sendText(fd, head(204, "No Content", ""));
        } else if (path == "/silent") {
            while (wait(fd, POLLIN)) {
                if (::recv(fd, buf, sizeof buf, 0) <= 0) return;  // the client gave up
            }
        } else if (path == "/huge" || path == "/huge-stream") {
            const std::string length = path == "/huge" ? "Content-Length: " + std::to_string(kHugeBytes) + "\r\n" : "";
            if (!sendText(fd, head(200, "OK", length))) return;
            std::vector<char> block(64 * 1024, 'x');
            for (size_t sent = 0; sent < kHugeBytes; sent += block.size())
                if (!sendAll(fd, block.data(), block.size())) return;
        } else if (path == "/drip") {
            if (!sendText(fd, head(200, "OK", "Content-Length: " + std::to_string(kDripBytes) + "\r\n"))) return;
            for (int i = 0; i < kDripBytes && !stop_; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kDripGapMs));
                if (!sendText(fd, "d")) return;
            }
        } else if (path == "/to-ok") {
            sendText(fd, head(302, "Found", "Location: /ok\r\nContent-Length: 0\r\n"));
        } else if (path == "/to-file") {
            sendText(fd, head(302, "Found", "Location: file:///etc/passwd\r\nContent-Length: 0\r\n"));
        } else {
            sendText(fd, head(400, "Bad Request", "Content-Length: 0\r\n"));
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

}  // namespace salon_test
