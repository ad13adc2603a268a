/*
 * Picks the folder for the player's data, creates it and guards it against a second running copy.
 * The steps go in that order: the lock file is created inside the folder, and opening it does not
 * make missing parents, so EnsureDirectory() comes before Acquire(). Failures come back as an
 * empty path, false or null, not as exceptions raised on purpose.
 */
#include "engine/prefs/data_directory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace td {
namespace {

constexpr const char* kAppFolder = "tapdrive";

// The variable's value when it is set to an absolute path; empty otherwise.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    // A relative path would mean a different folder for each working directory, so it counts as
    // unset.
    if (!path.is_absolute()) return {};
    return path;
}

std::filesystem::path HomeOfAccount() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, so a fixed size stands in.
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    // A missing account entry is not an error to getpwuid_r: it returns 0 and leaves found null,
    // so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    if (found->pw_dir == nullptr) return {};
    // pw_dir points into buffer, so the path takes its own copy before buffer goes away.
    std::filesystem::path home(found->pw_dir);
    if (!home.is_absolute()) return {};
    return home;
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    if (std::filesystem::path xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg / kAppFolder;
    }
    std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    // The account entry is asked only when HOME gives no absolute path, so the user can redirect
    // the folder through HOME.
    if (home.empty()) home = HomeOfAccount();
    if (home.empty()) {
        Log::Error("DataDirectory: neither XDG_DATA_HOME nor a home directory is available");
        return {};
    }
    return home / ".local" / "share" / kAppFolder;
}

bool EnsureDirectory(const std::filesystem::path& directory, std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    if (directory.empty()) return fail("no directory given");
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) return fail("cannot create " + directory.string() + ": " + ec.message());
    // Checked on its own so that true means a directory really stands there, whether just made or
    // already present.
    if (!std::filesystem::is_directory(directory, ec))
        return fail(directory.string() + " is not a directory");
    return true;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd >= 0) ::close(fd);  // closing lets the lock go
}

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& directory,
                                                              std::string* error, bool* heldElsewhere) {
    // Cleared first, so the caller can read it after any outcome.
    if (heldElsewhere) *heldElsewhere = false;
    const std::filesystem::path file = directory / "lock";
    // O_CLOEXEC keeps the descriptor out of programs the game starts; an inherited copy would keep
    // the lock held after the game closed its own.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot create " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the other copy to quit. An
    // interrupting signal just means another try.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved before close(), which may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            if (heldElsewhere) *heldElsewhere = true;
            if (error) *error = "another copy of the game is using " + directory.string();
        } else if (error) {
            *error = "cannot lock " + file.string() + ": " + std::strerror(why);
        }
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it. From here the object owns
    // the descriptor.
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}

}  // namespace td
