// Materials and post-processing profiles from JSON documents.
#include "engine/resources/asset_readers.h"

#include <cmath>
#include <initializer_list>

#include "platform/log.h"
#include "platform/resources.h"

namespace td {
namespace {

// Turns parsed JSON documents into materials and post-processing profiles. The small readers check
// one value and report success; MaterialFromJson and ProfileFromJson walk the known fields, apply
// what reads well and log much of what does not through Bad. A document that is not an object
// yields null, while a bad field costs only itself, so the rest of the asset still loads. Values
// that are absent or rejected keep the defaults already in the target.
bool ReadFloats(const Json& value, float* out, size_t minCount, size_t maxCount, size_t& count) {
    // The caller's array must have room for maxCount floats; the size is checked before the first
    // write.
    if (!value.IsArray() || value.Size() < minCount || value.Size() > maxCount) return false;
    for (size_t i = 0; i < value.Size(); ++i) {
        const Json& item = value.At(i);
        // A bad element can leave earlier ones already written to `out`, which is why the callers
        // read into a local array and copy it over only on success.
        if (!item.IsNumber() || !std::isfinite(item.AsNumber())) return false;
        out[i] = static_cast<float>(item.AsNumber());
    }
    count = value.Size();
    return true;
}

bool ReadVector2(const Json& value, Vector2& out) {
    float v[2];
    size_t n = 0;
    if (!ReadFloats(value, v, 2, 2, n)) return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadVector4(const Json& value, Vector4& out) {
    // Two to four numbers are accepted and the rest stay 0, so [1, 2] becomes (1, 2, 0, 0).
    float v[4] = {0, 0, 0, 0};
    size_t n = 0;
    if (!ReadFloats(value, v, 2, 4, n)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// `out` is left untouched on failure, and the effect readers rely on this to keep a setting's
// default when its number is bad.
bool ReadNumber(const Json& value, float& out) {
    if (!value.IsNumber() || !std::isfinite(value.AsNumber())) return false;
    out = static_cast<float>(value.AsNumber());
    return true;
}

void Bad(const std::string& source, const std::string& what) {
    // The message ends in "ignored", so `what` should name the thing being skipped.
    Log::Error("Resources: ", source, ": ", what, " ignored");
}

// Calls `fn(key, value)` for each member of the object field `key`; logs a non-object.
template <class Fn>
void ForMembers(const Json& doc, const char* key, const std::string& source, Fn fn) {
    const Json* field = doc.Find(key);
    // A missing field is normal and passes without a message.
    if (!field) return;
    if (!field->IsObject()) {
        Bad(source, std::string("\"") + key + "\" (not an object)");
        return;
    }
    // Each member goes to `fn` on its own, so one bad entry does not stop the others from being
    // applied.
    for (const auto& [name, value] : field->Members()) fn(name, value);
}

// Only reports: a misspelt key is logged and loading goes on. The caller must pass an object and
// list the keys it reads, so a new field has to be added to that list too.
void WarnUnknown(const Json& doc, std::initializer_list<const char*> known, const std::string& source) {
    for (const auto& [key, value] : doc.Members()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) Bad(source, "unknown field \"" + key + "\"");
    }
}

void ReadBloom(const Json& j, PostProcessSettings::Bloom& b, const std::string& source) {
    // Merely having the section turns the effect on; it takes "enabled": false to keep the numbers
    // but switch it off.
    b.enabled = j.GetBool("enabled", true);
    if (const Json* v = j.Find("intensity"); v && !ReadNumber(*v, b.intensity))
        Bad(source, "bloom.intensity");
    if (const Json* v = j.Find("threshold"); v && !ReadNumber(*v, b.threshold))
        Bad(source, "bloom.threshold");
    if (const Json* v = j.Find("color"); v && !ReadColor(*v, b.color)) Bad(source, "bloom.color");
}

void ReadGrading(const Json& j, PostProcessSettings::ColorGrading& g, const std::string& source) {
    g.enabled = j.GetBool("enabled", true);
    // Pairs each key with the field it fills, so one loop handles them alike. The pointers aim
    // into `g`, so a good value lands directly in the settings.
    const std::pair<const char*, float*> numbers[] = {{"postExposure", &g.postExposure},
                                                      {"contrast", &g.contrast},
                                                      {"saturation", &g.saturation},
                                                      {"temperature", &g.temperature},
                                                      {"tint", &g.tint}};
    for (const auto& [key, target] : numbers) {
        if (const Json* v = j.Find(key); v && !ReadNumber(*v, *target))
            Bad(source, std::string("colorGrading.") + key);
    }
    if (const Json* v = j.Find("colorFilter"); v && !ReadColor(*v, g.colorFilter))
        Bad(source, "colorGrading.colorFilter");
}

void ReadVignette(const Json& j, PostProcessSettings::Vignette& v, const std::string& source) {
    v.enabled = j.GetBool("enabled", true);
    if (const Json* x = j.Find("intensity"); x && !ReadNumber(*x, v.intensity))
        Bad(source, "vignette.intensity");
    if (const Json* x = j.Find("smoothness"); x && !ReadNumber(*x, v.smoothness))
        Bad(source, "vignette.smoothness");
    if (const Json* x = j.Find("color"); x && !ReadColor(*x, v.color)) Bad(source, "vignette.color");
}

}  // namespace

// Takes either an HTML-style colour string or an array of three or four numbers. Alpha starts at
// 1, so [1, 0, 0] is opaque red. Array numbers are not clamped here, so [2, 0, 0] keeps its 2.
bool ReadColor(const Json& value, Color& out) {
    if (value.IsString()) return Color::TryParseHtml(value.AsString().c_str(), out);
    float v[4] = {0, 0, 0, 1};
    size_t n = 0;
    if (!ReadFloats(value, v, 3, 4, n)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// `name` is used when the document gives none, and `source` only labels log messages. Null comes
// back solely for a document that is not an object.
std::shared_ptr<Material> MaterialFromJson(const Json& doc, const std::string& name,
                                           const std::string& source) {
    if (!doc.IsObject()) {
        Log::Error("Resources: ", source, " is not a material (a JSON object is expected)");
        return nullptr;
    }
    WarnUnknown(doc,
                {"name", "shader", "color", "colors", "floats", "ints", "vectors", "textures", "keywords",
                 "renderQueue", "mainTextureOffset", "mainTextureScale"},
                source);
    // Standard is the starting choice, and it stays when the field is absent, is not a string or
    // names no known shader.
    const Shader* shader = &Shader::Standard();
    if (const Json* s = doc.Find("shader")) {
        const Shader* found = s->IsString() ? Shader::Find(s->AsString()) : nullptr;
        if (found) {
            shader = found;
        } else {
            // Dump() is used because the value may not be a string at all.
            Bad(source, "unknown shader " + s->Dump() + " (Standard used)");
        }
    }
    // The shader has to be settled by now, since the material is built from it and the remaining
    // fields are then set on top.
    auto m = std::make_shared<Material>(*shader);
    m->name = doc.GetString("name", name);
    if (const Json* c = doc.Find("color")) {
        // Reading into a local means a rejected colour never reaches the material.
        Color color;
        if (ReadColor(*c, color)) {
            m->SetColor(color);
        } else {
            Bad(source, "\"color\"");
        }
    }
    ForMembers(doc, "colors", source, [&](const std::string& key, const Json& v) {
        Color color;
        if (ReadColor(v, color)) {
            m->SetColor(key, color);
        } else {
            Bad(source, "colour " + key);
        }
    });
    ForMembers(doc, "floats", source, [&](const std::string& key, const Json& v) {
        float f = 0;
        if (ReadNumber(v, f)) {
            m->SetFloat(key, f);
        } else {
            Bad(source, "number " + key);
        }
    });
    ForMembers(doc, "ints", source, [&](const std::string& key, const Json& v) {
        if (v.IsInteger()) {
            m->SetInt(key, static_cast<int>(v.AsInt()));
        } else {
            Bad(source, "integer " + key);
        }
    });
    ForMembers(doc, "vectors", source, [&](const std::string& key, const Json& v) {
        Vector4 vec;
        if (ReadVector4(v, vec)) {
            m->SetVector(key, vec);
        } else {
            Bad(source, "vector " + key);
        }
    });
    ForMembers(doc, "textures", source, [&](const std::string& key, const Json& v) {
        if (!v.IsString()) {
            Bad(source, "texture " + key);
            return;
        }
        // When the load gives null the property is left unset, and nothing is logged at this
        // point.
        if (auto texture = Resources::Load<Texture2D>(v.AsString())) m->SetTexture(key, std::move(texture));
    });
    if (const Json* k = doc.Find("keywords")) {
        if (k->IsArray()) {
            for (const Json& word : k->Items()) {
                // An empty or non-string entry is reported and skipped; the keywords around it are
                // still enabled.
                if (word.IsString() && !word.AsString().empty()) {
                    m->EnableKeyword(word.AsString());
                } else {
                    Bad(source, "keyword " + word.Dump());
                }
            }
        } else {
            Bad(source, "\"keywords\" (not an array)");
        }
    }
    if (const Json* q = doc.Find("renderQueue")) {
        // Both ends are included, so -1 and 5000 pass while 5001 is reported. Checking the range
        // before the cast means the value surely fits an int.
        if (q->IsInteger() && q->AsInt() >= -1 && q->AsInt() <= 5000) {
            m->SetRenderQueue(static_cast<int>(q->AsInt()));
        } else {
            Bad(source, "\"renderQueue\" (an integer from -1 to 5000)");
        }
    }
    if (const Json* o = doc.Find("mainTextureOffset")) {
        Vector2 offset;
        // Exactly two numbers are needed here, unlike the "vectors" entries, which may leave out
        // trailing ones.
        if (ReadVector2(*o, offset)) {
            m->SetMainTextureOffset(offset);
        } else {
            Bad(source, "\"mainTextureOffset\"");
        }
    }
    if (const Json* s = doc.Find("mainTextureScale")) {
        Vector2 scale;
        if (ReadVector2(*s, scale)) {
            m->SetMainTextureScale(scale);
        } else {
            Bad(source, "\"mainTextureScale\"");
        }
    }
    return m;
}

// Follows the same pattern as MaterialFromJson: null only for a document that is not an object,
// otherwise a profile holding whatever could be read.
std::shared_ptr<PostProcessProfile> ProfileFromJson(const Json& doc, const std::string& name,
                                                    const std::string& source) {
    if (!doc.IsObject()) {
        Log::Error("Resources: ", source, " is not a post-processing profile (a JSON object is expected)");
        return nullptr;
    }
    WarnUnknown(doc, {"name", "bloom", "colorGrading", "vignette"}, source);
    auto p = std::make_shared<PostProcessProfile>();
    p->name = doc.GetString("name", name);
    // The section readers write straight into the new profile's settings, so an effect without a
    // section keeps the profile's defaults, and a partial section changes only the values it
    // gives, plus the enabled flag.
    if (const Json* b = doc.Find("bloom"); b && b->IsObject()) ReadBloom(*b, p->settings.bloom, source);
    if (const Json* g = doc.Find("colorGrading"); g && g->IsObject())
        ReadGrading(*g, p->settings.colorGrading, source);
    if (const Json* v = doc.Find("vignette"); v && v->IsObject())
        ReadVignette(*v, p->settings.vignette, source);
    return p;
}

}  // namespace td
