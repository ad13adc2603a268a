/*
 * Answers HTTP requests on a loopback port with replies that a test has set per path, each after
 * an optional delay. The constructor binds the port and starts an acceptor thread, which hands
 * each connection to a worker thread that reads the request head, looks up the path, waits,
 * replies and closes. The test and the workers share the routes and hit counts under one mutex.
 * The accepting, reading and delay loops check the stopping flag at short intervals, so the
 * destructor can join the threads without sitting out a long delay.
 */
#include "tests/backends/curl/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace td::test {
namespace {

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns writing to a client that has hung up, as after a time-out, into an error return; the
// default SIGPIPE would end the whole test process.
void SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

// On failure listenFd is -1 and no thread runs, a state the destructor copes with.
LoopbackHttpServer::LoopbackHttpServer() {
    listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    socklen_t length = sizeof(address);
    // The order matters: getsockname can read back the port the system chose for 0 only after
    // bind.
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listenFd, 16) != 0 ||
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listenFd);
        listenFd = -1;
        return;
    }
    port = ntohs(address.sin_port);
    // Started last, because the thread reads listenFd.
    acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping = true;
    // The acceptor is the only thread that adds workers, so it must end before the loop walks the
    // vector. The socket is closed last because the acceptor polls it.
    if (acceptor.joinable()) acceptor.join();
    for (std::thread& worker : workers) worker.join();
    if (listenFd >= 0) ::close(listenFd);
}

// Can be called while the server runs; a second reply for the same path replaces the first for
// later requests.
void LoopbackHttpServer::Route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex);
    routes[path] = std::move(reply);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Counts requests for paths without a route too, and those whose client gave up during the delay,
// since the hit is recorded before the wait.
int LoopbackHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto found = hits.find(path);
    return found == hits.end() ? 0 : found->second;
}

void LoopbackHttpServer::AcceptLoop() {
    while (!stopping) {
        pollfd waiting{listenFd, POLLIN, 0};
        // Waiting at most 20 ms at a time lets the loop notice stopping; a bare accept could block
        // the destructor's join for ever.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        workers.emplace_back([this, fd] { Serve(fd); });
    }
}

void LoopbackHttpServer::Serve(int fd) {
    // Read the request head (bounded in size and time).
    std::string head;
    char buffer[1024];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // A head that is cut short by the size limit, the deadline or a closed connection is still
    // parsed below as far as it came.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 && !stopping &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET /path HTTP/1.1"
    std::string path;
    const std::size_t first = head.find(' ');
    // Without the npos check, first + 1 would wrap to 0 and search from the start. For "GET
    // /config HTTP/1.1" the spaces are at 3 and 11, so the path is the 7 characters from 4. A
    // query stays part of the path.
    const std::size_t second = first == std::string::npos ? std::string::npos : head.find(' ', first + 1);
    if (second != std::string::npos) path = head.substr(first + 1, second - first - 1);

    Reply reply{404, "not found", std::chrono::milliseconds(0)};
    {
        std::lock_guard lock(mutex);
        ++hits[path];
        // The reply is copied under the lock, so the delay below holds up neither other workers
        // nor the test.
        if (auto found = routes.find(path); found != routes.end()) reply = found->second;
    }
    const auto wakeAt = std::chrono::steady_clock::now() + reply.delay;
    while (!stopping && std::chrono::steady_clock::now() < wakeAt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // When the server is stopping, the connection is closed without an answer.
    if (!stopping) {
        SendAll(fd, "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                        "\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
    }
    ::close(fd);
}

}  // namespace td::test
