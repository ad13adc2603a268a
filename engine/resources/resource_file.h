#pragma once
// Reading one file of the resource folder (for the loaders in this folder).
#include <memory>
#include <string>

#include "platform/rendering.h"

namespace td {

struct ResourceFile {
    enum class Status { Ok, Missing, Refused, Failed };
    Status status = Status::Missing;
    std::string file;   // the resolved file, when the path was acceptable
    std::string bytes;  // the content, when Ok
};

// Resolves `path` + `extension` under the resource folder and reads it. A refused path or a
// read failure is logged here; a missing file is left to the caller to report.
ResourceFile ReadResourceFile(const std::string& path, const char* extension);

// The last part of a resource path ("CarData/Car3/Body/0" -> "0").
std::string BaseName(const std::string& path);

// Decodes <path>.png without the cache; logs failures, naming the asset as `type`.
std::shared_ptr<Texture2D> LoadTextureUncached(const std::string& path, const char* type);

}  // namespace td
