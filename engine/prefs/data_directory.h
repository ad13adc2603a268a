#pragma once
// Where the game keeps what it writes for the player (the preferences file, event logs, the
// push token). The app's --data-dir replaces the default; these helpers do not read options.
#include <filesystem>
#include <memory>
#include <string>

namespace td {

// $XDG_DATA_HOME/tapdrive when XDG_DATA_HOME is set to an absolute path, else
// $HOME/.local/share/tapdrive (HOME must be absolute too; when it is not, the home directory of
// the user's account entry is used). Empty, with an error logged, when no home can be found.
std::filesystem::path DefaultDataDirectory();

// Creates the directory and its missing parents. True when it exists as a directory afterwards;
// otherwise false, with the reason in *error when error is not null.
bool EnsureDirectory(const std::filesystem::path& directory, std::string* error);

// One copy of the game per data directory: two copies on one folder would both read, change and
// write back the same counters and lose updates. The lock is an advisory lock on the file
// "lock" in the folder, held while this object lives and let go by the system when the process
// ends however it ends (a kill leaves no stale lock).
class DataDirectoryLock {
public:
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    // The lock, or null with the reason in *error; *heldElsewhere tells a folder another process
    // holds from a lock file that cannot be made.
    static std::unique_ptr<DataDirectoryLock> Acquire(const std::filesystem::path& directory,
                                                      std::string* error, bool* heldElsewhere = nullptr);

private:
    explicit DataDirectoryLock(int descriptor) : fd(descriptor) {}
    int fd = -1;
};

}  // namespace td
