#include "engine/services/json_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace td {
namespace {

// True when the file's last byte is not a newline: a line cut by a full disk or a kill.
bool EndsMidLine(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size == 0) return false;
    char last = '\n';
    return pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

// Writes all of `bytes`; false when the disk took only part (or none) of them.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

JsonLinesWriter::~JsonLinesWriter() {
    if (fd >= 0) ::close(fd);
}

void JsonLinesWriter::Write(const Json& record) {
    if (path.empty() || failed) return;
    if (fd < 0) {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            failed = true;
            Log::Error("JsonLines: cannot open ", path, " for writing (", std::strerror(errno),
                       "); records are kept in memory only");
            return;
        }
        startNewLine = EndsMidLine(fd);
    }
    std::string line;
    if (startNewLine) line += '\n';  // close the cut line, so this record is not glued onto it
    line += record.Dump();
    line += '\n';
    if (!WriteAll(fd, line)) {
        const int why = errno;
        startNewLine = true;  // part of the line may be on disk
        if (!writeErrorLogged) {
            writeErrorLogged = true;
            Log::Error("JsonLines: cannot write to ", path, " (", std::strerror(why),
                       "); records are lost until it can be written again");
        }
        return;
    }
    startNewLine = false;
}

std::vector<Json> ReadJsonLines(const std::string& path) {
    std::vector<Json> records;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        std::string error;
        if (std::optional<Json> record = Json::Parse(line, &error)) {
            records.push_back(std::move(*record));
        } else {
            Log::Error("JsonLines: ", path, " line ", number, " is not JSON (", error, ")");
        }
    }
    return records;
}

}  // namespace td
