#pragma once
// Turning a resource path into a file inside the resource folder, refusing every path that
// could leave it. The check is lexical first (absolute paths, '..', '.', empty parts,
// backslashes, ':' and NUL bytes) and then on the resolved file: the canonical form of
// root/path+extension, symbolic links followed, must lie inside the canonical root.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace td {

// Why a resource path is refused by its text alone, or empty when it is acceptable.
std::string ResourcePathProblem(std::string_view path);

// The canonical file for `path` + `extension` under `root`, or nothing with `error` set to why
// it was refused. The file need not exist.
std::optional<std::filesystem::path> ResolveResourceFile(const std::filesystem::path& root,
                                                         std::string_view path, std::string_view extension,
                                                         std::string& error);

// The path as it may be printed in a log line (NUL bytes and control characters escaped).
std::string PrintablePath(std::string_view path);

}  // namespace td
