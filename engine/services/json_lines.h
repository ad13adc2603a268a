#pragma once
// JSON lines: one compact JSON object per line, appended to a file. The event recorders write
// their logs this way so a run can be read back line by line. Every write is checked: a line the
// disk took only part of (full, failing) is logged once, and the next line, in this run or the
// next, starts on a line of its own, so one cut record never spoils the one after it.
#include <fstream>
#include <string>
#include <vector>

#include "platform/json.h"

namespace td {

class JsonLinesWriter {
public:
    // An empty path writes nothing. The file and its folder are created on the first line.
    explicit JsonLinesWriter(std::string path = {}) : path(std::move(path)) {}
    ~JsonLinesWriter();
    JsonLinesWriter(const JsonLinesWriter&) = delete;
    JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;
    // Appends one line straight to the file. A file that cannot be opened is logged once.
    void Write(const Json& record);
    const std::string& Path() const { return path; }

private:
    std::string path;
    int fd = -1;
    bool failed = false;
    bool startNewLine = false;
    bool writeErrorLogged = false;
};

// Reads every line of a JSON lines file; a line that is not JSON is logged and skipped, and a
// missing file reads as no lines.
std::vector<Json> ReadJsonLines(const std::string& path);

}  // namespace td
