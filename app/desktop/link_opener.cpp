#include "app/desktop/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace td::desktop {

XdgLinkOpener::~XdgLinkOpener() {
    // Openers hand the address over and end quickly; give them a moment, then leave the rest
    // to init (they are not killed: a browser may be starting from one).
    for (int i = 0; i < 20 && !children_.empty(); ++i) {
        ReapFinished();
        if (!children_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void XdgLinkOpener::ReapFinished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;  // finished, or not ours any more
    });
}

bool XdgLinkOpener::OpenUrl(std::string_view url) {
    ReapFinished();
    if (!IsOpenableLink(url)) {
        Log::Error("Links: refused to open \"", url, "\": only http and https addresses leave the game");
        return false;
    }
    const std::string address(url);
    std::vector<char*> argv = {const_cast<char*>(program_.c_str()), const_cast<char*>(address.c_str()),
                               nullptr};
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (result != 0) {
        Log::Error("Links: cannot start ", program_, " for ", address, ": ", std::strerror(result));
        return false;
    }
    children_.push_back(pid);
    Log::Info("Links: opening ", address);
    return true;
}

}  // namespace td::desktop
