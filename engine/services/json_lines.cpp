#include "engine/services/json_lines.h"

#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace td {

void JsonLinesWriter::Write(const Json& record) {
    if (path.empty() || failed) return;
    if (!out.is_open()) {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        out.open(path, std::ios::app | std::ios::binary);
        if (!out) {
            failed = true;
            Log::Error("JsonLines: cannot open ", path, " for writing; records are kept in memory only");
            return;
        }
    }
    out << record.Dump() << '\n';
    out.flush();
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
