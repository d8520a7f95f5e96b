// A one-request HTTP server on 127.0.0.1 for the tests of the client: it
// takes one request on a thread, keeps its head and body as they arrived
// and answers with the given status.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

class HttpSink {
public:
    // The socket is bound to port 0 so that the system picks a free loopback port, and getsockname
    // reads that port back for url(). The backlog is 1 because only one connection is ever
    // accepted. The thread starts last, so port_ is already set when the constructor returns.
    explicit HttpSink(int status = 200) : status_(status) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 1);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serveOne(); });
    }
    ~HttpSink() {
        // shutdown comes before join so that a serveOne still waiting in accept gets c < 0 and
        // returns. Without it, a test whose client never connected would hang here.
        shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Valid once the client has its answer.
    const std::string& head() const { return head_; }
    const std::string& body() const { return body_; }

private:
    // The loop reads until the head's blank line has arrived plus Content-Length bytes after it.
    // For example, with headEnd 100 and length 5 it stops once data holds 109 bytes. Without that
    // header, length stays 0 and the body is empty. If the client closes early, the loop stops and
    // the body keeps whatever arrived.
    void serveOne() {
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        std::string data;
        char buf[4096];
        size_t headEnd = std::string::npos;
        size_t length = 0;
        while (true) {
            if (headEnd == std::string::npos) {
                headEnd = data.find("\r\n\r\n");
                if (headEnd != std::string::npos) {
                    head_ = data.substr(0, headEnd);
                    const size_t at = head_.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ". The match is case-sensitive.
                    if (at != std::string::npos) length = std::strtoul(head_.c_str() + at + 16, nullptr, 10);
                }
            }
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) break;
            const ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0) break;
            data.append(buf, size_t(n));
        }
        if (headEnd != std::string::npos) body_ = data.substr(headEnd + 4, length);
        // The answer always has the same 5-byte body; only the status changes.
        const std::string answer = "HTTP/1.1 " + std::to_string(status_) +
                                   " X\r\nContent-Length: 5\r\nConnection: close\r\n\r\nthank";
        if (write(c, answer.data(), answer.size()) < 0) { /* the client sees it */
        }
        close(c);
    }

    int status_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    // head_ and body_ are written on the server thread before the answer goes out, which is why
    // head() and body() are read only after the client has its reply.
    std::string head_, body_;
};
