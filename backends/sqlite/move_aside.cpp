/*
 * Finds a free time-stamped name for a database file, then renames the file and its companions to
 * it. Each candidate is first checked together with its companion names, then claimed by a rename
 * that reports a taken name through errno, which sends the search on to the next counter. The
 * database moves first and the companions follow; a failure at either stage ends the call with an
 * empty path and a reason.
 */
#include "backends/sqlite/move_aside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace td {
namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxCounter = 1000;

// The stamp resolves to one second, so two moves within the same second collide and need the
// counter.
std::string Stamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A path whose status cannot be read counts as absent instead of throwing.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status: a dangling link still takes the name.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

// Renames without ever replacing `to`; errno tells why it failed.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE  // glibc; the browser's C library has no renameat2
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These codes mean the call itself is unsupported, so the fallbacks get a turn; others, EEXIST
    // included, are final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
    // The file system cannot rename without replacing: a hard link fails on an existing name.
    if (link(from.c_str(), to.c_str()) == 0) {
        // Until this unlink the file has both names. If it fails, the new name is dropped again so
        // the file keeps only its old one.
        if (unlink(from.c_str()) == 0) return true;
        // The second unlink may overwrite errno, and the caller needs the first reason.
        const int unlinkError = errno;
        unlink(to.c_str());
        errno = unlinkError;
        return false;
    }
    if (errno == EEXIST) return false;
    // No hard links either (some removable media): check, then rename.
    if (Exists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Companion names count even if the file has no companions now: SQLite would take a stray WAL
// beside the moved database for its own.
bool NameFree(const std::filesystem::path& target) {
    if (Exists(target)) return false;
    for (const char* companion : kCompanions) {
        if (Exists(WithSuffix(target, companion))) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path MoveAside(const std::filesystem::path& file, std::chrono::system_clock::time_point when,
                                std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return std::filesystem::path();
    };
    const std::string base = file.string() + ".corrupt-" + Stamp(when);
    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        // The first try has no number, the second ends in -2, and the last in -1000.
        const std::filesystem::path target(counter == 1 ? base : base + "-" + std::to_string(counter));
        if (!NameFree(target)) continue;
        if (!RenameNoReplace(file, target)) {
            if (errno == EEXIST) continue;  // someone took the name meanwhile
            return fail("cannot rename " + file.string() + " to " + target.string() + ": " +
                        std::strerror(errno));
        }
        for (const char* companion : kCompanions) {
            const std::filesystem::path from = WithSuffix(file, companion);
            // Companions exist only in some journal modes or after an unclean close, so a missing
            // one is normal.
            if (!Exists(from)) continue;
            const std::filesystem::path to = WithSuffix(target, companion);
            // A taken name is not retried here, since the database already carries its new name.
            // The file stays there, and later companions are left unmoved.
            if (!RenameNoReplace(from, to)) {
                return fail("moved " + file.string() + " to " + target.string() + " but cannot move " +
                            from.string() + ": " + std::strerror(errno));
            }
        }
        return target;
    }
    return fail("no free name for " + file.string() + " after " + std::to_string(kMaxCounter) + " tries");
}

}  // namespace td
