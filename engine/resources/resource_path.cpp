// Resource paths that cannot leave the resource folder.
#include "engine/resources/resource_path.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace td {

// The four character checks look at the whole path, then the loop splits it at '/' and checks each
// part. A name such as "a..b" passes, because only a part that is exactly ".." or "." is refused.
std::string ResourcePathProblem(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "the path contains a NUL byte";
    if (path.find('\\') != std::string_view::npos) return "the path contains a backslash";
    if (path.find(':') != std::string_view::npos) return "the path contains ':'";
    if (path.front() == '/') return "the path is absolute";
    size_t start = 0;
    // The <= lets the loop see the empty part after a trailing slash: for "a/" the second round
    // starts at 2, equal to the size, and reports it. Without a slash left, end is the size and
    // start moves past it, which ends the loop.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty()) return "the path has an empty part";
        if (part == "..") return "the path has a '..' part";
        if (part == ".") return "the path has a '.' part";
        start = end + 1;
    }
    return {};
}

std::optional<std::filesystem::path> ResolveResourceFile(const std::filesystem::path& root,
                                                         std::string_view path, std::string_view extension,
                                                         std::string& error) {
    namespace fs = std::filesystem;
    error = ResourcePathProblem(path);
    if (!error.empty()) return std::nullopt;
    std::error_code ec;
    const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    if (ec || canonicalRoot.empty()) {
        error = "the resource folder cannot be resolved";
        return std::nullopt;
    }
    // The extension is appended with += and not /, so "a/b" with ".json" becomes a/b.json and not
    // a/b/.json.
    fs::path file = root / fs::path(std::string(path));
    file += std::string(extension);
    const fs::path canonicalFile = fs::weakly_canonical(file, ec);
    if (ec) {
        error = "the path cannot be resolved";
        return std::nullopt;
    }
    // Inside means: every part of the root, then at least one more part.
    auto r = canonicalRoot.begin(), f = canonicalFile.begin();
    // Comparing part by part keeps a sibling such as /data/ResourcesOld from passing as inside
    // /data/Resources, which a plain text prefix test would allow.
    for (; r != canonicalRoot.end(); ++r, ++f) {
        if (r->empty() && std::next(r) == canonicalRoot.end()) break;  // a trailing separator
        if (f == canonicalFile.end() || *r != *f) {
            error = "the path leaves the resource folder";
            return std::nullopt;
        }
    }
    if (f == canonicalFile.end()) {
        error = "the path names the resource folder itself";
        return std::nullopt;
    }
    return canonicalFile;
}

std::string PrintablePath(std::string_view path) {
    std::string out;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, count
        // as below 0x20 and be escaped. A newline comes out as \x0a.
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace td
