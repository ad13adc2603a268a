#pragma once
// Assets read from JSON documents. Bad values are logged (naming `source`) and skipped, so an
// asset with a typo still loads with the values that were good.
#include <memory>
#include <string>

#include "platform/json.h"
#include "platform/rendering.h"

namespace td {

// A colour from [r, g, b] or [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(const Json& value, Color& out);

// The material a document describes; null (logged) when the document is not an object.
std::shared_ptr<Material> MaterialFromJson(const Json& doc, const std::string& name,
                                           const std::string& source);

// A post-processing profile; null (logged) when the document is not an object.
std::shared_ptr<PostProcessProfile> ProfileFromJson(const Json& doc, const std::string& name,
                                                    const std::string& source);

}  // namespace td
