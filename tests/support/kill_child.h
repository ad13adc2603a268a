#pragma once
// Running a piece of a test in a child process that dies by SIGKILL, as a player's phone kills
// the game: no destructor, flush or close runs in it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace td::test {

// Runs `child` in a forked process, which kills itself with SIGKILL as soon as `child` returns
// true. True when the child died that way (also when it was killed inside `child`); a child that
// returned false exits normally instead, which fails the test.
inline bool RunAndKill(const std::function<bool()>& child) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (child()) raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace td::test
