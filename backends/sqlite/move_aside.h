#pragma once
// Moving an unusable database file out of the way without losing a byte of it.
//
// The file gets the name <file>.corrupt-YYYYMMDD-HHMMSS (the local time of `when`); when that
// name, or the name one of its companions would take, already exists, a counter is added:
// <file>.corrupt-YYYYMMDD-HHMMSS-2, -3, ... The companions SQLite keeps next to a database
// (<file>-wal, <file>-shm, <file>-journal) go with it, under the new name plus their suffix, so
// that none of them is ever applied to the fresh database that takes the old name. Nothing is
// overwritten: each move is an atomic rename that fails if the target appeared meanwhile.
#include <chrono>
#include <filesystem>
#include <string>

namespace td {

// The new path of the file, or an empty path with the reason in *error (when not null). A
// companion that cannot be moved is reported as a failure, even though the file itself moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::chrono::system_clock::time_point when,
                                std::string* error);

}  // namespace td
