#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web client tests: the kernel picks a free port, each
// connection is answered from a table of routes (status, body, delay) on its own thread, and
// everything stops and joins in the destructor. Unknown paths answer 404. Delays are cut short
// when the server stops, so a test never waits on a sleeping handler.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace td::test {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool Started() const { return listenFd >= 0; }
    void Route(const std::string& path, Reply reply);
    std::string Url(const std::string& path) const;
    int Hits(const std::string& path) const;

private:
    void AcceptLoop();
    void Serve(int fd);

    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::map<std::string, Reply> routes;
    std::map<std::string, int> hits;
    std::vector<std::thread> workers;
    std::thread acceptor;
};

}  // namespace td::test
