// Resources::Load: reading packaged assets by path, the per-World cache and prefab builders.
#include "platform/resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/resources/asset_readers.h"
#include "engine/resources/resource_cache.h"
#include "engine/resources/resource_file.h"
#include "engine/resources/resource_path.h"
#include "platform/log.h"

namespace td {
namespace {

std::string DefaultRoot() {
    return std::string(TAPDRIVE_ASSET_DIR) + "/Resources";
}

// One setting for the whole process, created on first use and returned by reference so that
// SetRoot can assign to it. The caches filled from it belong to a World instead.
std::string& RootSetting() {
    static std::string root = DefaultRoot();
    return root;
}

// 64 MiB, or 67108864 bytes. A file of exactly this size is still read, since the test below is a
// strict greater-than.
constexpr std::uintmax_t kMaxFileSize = 64u * 1024u * 1024u;

// The cache holds untyped pointers, so the cast back is unchecked: the type prefix in the key is
// what guarantees that T matches the stored object. Use a prefix for one type only. A miss gives
// null.
template <class T>
std::shared_ptr<T> FromCache(const std::string& key) {
    auto& assets = ResourceCache::Current().assets;
    auto it = assets.find(key);
    if (it == assets.end()) return nullptr;
    return std::static_pointer_cast<T>(std::const_pointer_cast<void>(it->second));
}

// The key must carry the same type prefix that FromCache is given for T. An existing entry under
// the key is replaced, while holders of the old pointer keep their object.
template <class T>
void Store(const std::string& key, const std::shared_ptr<T>& asset) {
    ResourceCache::Current().assets[key] = std::static_pointer_cast<const void>(asset);
}

void LogMissing(const char* type, const std::string& path, const char* files) {
    Log::Error("Resources: no ", type, " at '", PrintablePath(path), "' (looked for ", files, " under ",
               RootSetting(), ")");
}

std::optional<Json> ParseDocument(const ResourceFile& file) {
    std::string error;
    std::optional<Json> doc = Json::Parse(file.bytes, &error);
    if (!doc) Log::Error("Resources: ", file.file, " is not valid JSON: ", error);
    return doc;
}

// Reads <path>.json as a document; logs every failure (a missing file as `type`).
std::optional<Json> LoadDocument(const char* type, const std::string& path) {
    ResourceFile file = ReadResourceFile(path, ".json");
    // Refused and Failed were already logged by ReadResourceFile, so only Missing needs a message
    // here.
    if (file.status == ResourceFile::Status::Missing) LogMissing(type, path, "<path>.json");
    if (file.status != ResourceFile::Status::Ok) return std::nullopt;
    return ParseDocument(file);
}

}  // namespace

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Works in stages: resolve the path, check that it is a regular file, check its size, then read.
// Each stage that stops the read sets its own status, so callers can treat an absent file
// differently from a broken one. The resolved name is filled in as soon as the path is accepted,
// for use in later messages.
ResourceFile ReadResourceFile(const std::string& path, const char* extension) {
    namespace fs = std::filesystem;
    ResourceFile out;
    std::string error;
    const std::optional<fs::path> file = ResolveResourceFile(RootSetting(), path, extension, error);
    if (!file) {
        Log::Error("Resources: refused '", PrintablePath(path), "': ", error);
        out.status = ResourceFile::Status::Refused;
        return out;
    }
    out.file = file->string();
    std::error_code ec;
    // A directory of that name, or a file whose type cannot be queried, also counts as Missing.
    if (!fs::is_regular_file(*file, ec)) {
        out.status = ResourceFile::Status::Missing;
        return out;
    }
    // The size is checked before the content is read, so an oversized file never reaches memory.
    const std::uintmax_t size = fs::file_size(*file, ec);
    if (ec || size > kMaxFileSize) {
        Log::Error("Resources: ", out.file, ec ? " cannot be sized" : " is too large");
        out.status = ResourceFile::Status::Failed;
        return out;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: ", out.file, " cannot be opened");
        out.status = ResourceFile::Status::Failed;
        return out;
    }
    out.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Resources: ", out.file, " cannot be read");
        out.status = ResourceFile::Status::Failed;
        out.bytes.clear();
        return out;
    }
    out.status = ResourceFile::Status::Ok;
    return out;
}

// Each call decodes a fresh texture that nobody else holds. The sprite loader depends on this when
// it takes the pixels away.
std::shared_ptr<Texture2D> LoadTextureUncached(const std::string& path, const char* type) {
    ResourceFile file = ReadResourceFile(path, ".png");
    if (file.status == ResourceFile::Status::Missing) LogMissing(type, path, "<path>.png");
    if (file.status != ResourceFile::Status::Ok) return nullptr;
    auto texture = std::make_shared<Texture2D>();
    std::string error;
    if (!texture->LoadImage(std::vector<uint8_t>(file.bytes.begin(), file.bytes.end()), &error)) {
        Log::Error("Resources: ", file.file, " is not a readable image: ", error);
        return nullptr;
    }
    texture->name = BaseName(path);
    return texture;
}

// --- configuration ---

void Resources::SetRoot(const std::string& directory) {
    // Cache keys hold the path but not the root, so assets from the old folder would still be
    // returned under the new one if the cache were kept. With no current World there is no cache
    // to empty.
    RootSetting() = directory.empty() ? DefaultRoot() : directory;
    if (World::CurrentOrNull()) UnloadAll();
}

void Resources::ResetRoot() {
    SetRoot(DefaultRoot());
}

std::string Resources::root() {
    return RootSetting();
}

// Builders stay registered, so a later Load can build the prefabs again. Assets still held
// elsewhere live on through their shared pointers, but prefab originals are destroyed here, and
// raw pointers obtained from Load must not be used afterwards.
void Resources::UnloadAll() {
    ResourceCache& cache = ResourceCache::Current();
    cache.assets.clear();
    // The map is moved out before anything is destroyed, so code that runs during destruction
    // finds an empty cache and cannot disturb the loop. The clear is needed because a moved-from
    // map has no guaranteed content.
    auto prefabs = std::move(cache.prefabs);
    cache.prefabs.clear();
    for (auto& [path, go] : prefabs) {
        if (go) DestroyImmediate(go.get());
    }
}

// Applies the same text rules as the prefab loader, so a path accepted here is not refused there.
// Registering a path twice replaces the builder, but a prefab already built from the old one stays
// cached until it is destroyed or unloaded.
void Resources::RegisterPrefab(const std::string& path, PrefabBuilder builder) {
    const std::string problem = ResourcePathProblem(path);
    if (!problem.empty()) {
        Log::Error("Resources: prefab path '", PrintablePath(path), "' refused: ", problem);
        return;
    }
    if (!builder) {
        Log::Error("Resources: prefab '", path, "' registered without a builder");
        return;
    }
    ResourceCache::Current().builders[path] = std::move(builder);
}

// Tells whether a builder exists, not whether the prefab has been built or could be built
// successfully.
bool Resources::IsPrefabRegistered(const std::string& path) {
    return ResourceCache::Current().builders.count(path) > 0;
}

// --- loaders ---

template <>
std::shared_ptr<Texture2D> Resources::Load<Texture2D>(const std::string& path) {
    // The type prefix lets one path be cached as several types: "Texture2D:a/b" and "Sprite:a/b"
    // are separate entries, each decoded from the same PNG.
    const std::string key = "Texture2D:" + path;
    if (auto cached = FromCache<Texture2D>(key)) return cached;
    auto texture = LoadTextureUncached(path, "Texture2D");
    // Only successes are cached, so a failed load is tried, and logged, again on the next call.
    if (texture) Store(key, texture);
    return texture;
}

template <>
SpriteHandle Resources::Load<Sprite>(const std::string& path) {
    const std::string key = "Sprite:" + path;
    if (auto cached = FromCache<const Sprite>(key)) return cached;
    auto texture = LoadTextureUncached(path, "Sprite");
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name;
    sprite->width = texture->width;
    sprite->height = texture->height;
    // The sprite covers the whole image: a 128 by 64 texture gives the rect {0, 0, 128, 64}.
    sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    sprite->pivot = {0.5f, 0.5f};
    // Moving the pixels avoids a copy and is allowed because this texture is local and was not put
    // in the cache. It is left without its pixels and dropped on return.
    sprite->pixels = std::make_shared<const std::vector<uint8_t>>(std::move(texture->pixels));
    SpriteHandle shared = std::move(sprite);
    Store(key, shared);
    return shared;
}

template <>
std::shared_ptr<Material> Resources::Load<Material>(const std::string& path) {
    const std::string key = "Material:" + path;
    if (auto cached = FromCache<Material>(key)) return cached;
    std::optional<Json> doc = LoadDocument("Material", path);
    if (!doc) return nullptr;
    // The last argument is the source named in messages about bad values; the material itself is
    // named after the last path part. Later loads of the path share this one object, so a change
    // made through one pointer shows through the others.
    auto material = MaterialFromJson(*doc, BaseName(path), path + ".json");
    if (material) Store(key, material);
    return material;
}

template <>
std::shared_ptr<PostProcessProfile> Resources::Load<PostProcessProfile>(const std::string& path) {
    const std::string key = "PostProcessProfile:" + path;
    if (auto cached = FromCache<PostProcessProfile>(key)) return cached;
    std::optional<Json> doc = LoadDocument("PostProcessProfile", path);
    if (!doc) return nullptr;
    auto profile = ProfileFromJson(*doc, BaseName(path), path + ".json");
    // A document that is valid JSON but not an object gives a null profile, which is not stored.
    if (profile) Store(key, profile);
    return profile;
}

template <>
std::shared_ptr<const Json> Resources::Load<Json>(const std::string& path) {
    const std::string key = "Json:" + path;
    if (auto cached = FromCache<const Json>(key)) return cached;
    std::optional<Json> doc = LoadDocument("JSON document", path);
    if (!doc) return nullptr;
    // The parsed document is moved into a const object, because every caller that loads this path
    // shares it.
    auto shared = std::make_shared<const Json>(std::move(*doc));
    Store(key, shared);
    return shared;
}

template <>
std::shared_ptr<const TextAsset> Resources::Load<TextAsset>(const std::string& path) {
    const std::string key = "TextAsset:" + path;
    if (auto cached = FromCache<const TextAsset>(key)) return cached;
    ResourceFile file;
    // The .txt file wins when both exist. The .json file is tried only if the .txt is Missing; a
    // .txt that is refused or fails to read ends the search, so its error is not hidden by the
    // other file.
    for (const char* extension : {".txt", ".json"}) {
        file = ReadResourceFile(path, extension);
        if (file.status != ResourceFile::Status::Missing) break;
    }
    if (file.status == ResourceFile::Status::Missing)
        LogMissing("TextAsset", path, "<path>.txt, <path>.json");
    if (file.status != ResourceFile::Status::Ok) return nullptr;
    auto text = std::make_shared<TextAsset>();
    text->name = BaseName(path);
    text->text = std::move(file.bytes);
    std::shared_ptr<const TextAsset> shared = std::move(text);
    Store(key, shared);
    return shared;
}

template <>
GameObject* Resources::Load<GameObject>(const std::string& path) {
    // This check comes first because a cached prefab or an unregistered path would otherwise
    // return before ReadResourceFile has judged the path.
    const std::string problem = ResourcePathProblem(path);
    if (!problem.empty()) {
        Log::Error("Resources: refused '", PrintablePath(path), "': ", problem);
        return nullptr;
    }
    ResourceCache& cache = ResourceCache::Current();
    if (auto it = cache.prefabs.find(path); it != cache.prefabs.end()) {
        if (it->second) return it->second.get();
        cache.prefabs.erase(it);  // the original was destroyed: build it again
    }
    auto builder = cache.builders.find(path);
    if (builder == cache.builders.end()) {
        Log::Error("Resources: no prefab registered at '", path, "'");
        return nullptr;
    }
    // The path stays in the set while its builder runs, so a loop through other prefabs is caught
    // too: if A loads B and B loads A, the inner load of A returns null instead of recursing
    // without end.
    if (cache.building.count(path)) {
        Log::Error("Resources: prefab '", path, "' loads itself while it is built");
        return nullptr;
    }
    // The JSON file is optional for a prefab. When it is Missing, nothing is logged and the
    // builder gets a default Json; a file that exists but does not parse stops the load before the
    // builder runs.
    Json data;
    ResourceFile file = ReadResourceFile(path, ".json");
    if (file.status == ResourceFile::Status::Refused || file.status == ResourceFile::Status::Failed)
        return nullptr;
    if (file.status == ResourceFile::Status::Ok) {
        std::optional<Json> doc = ParseDocument(file);
        if (!doc) return nullptr;
        data = std::move(*doc);
    }
    const PrefabBuilder build = builder->second;  // a builder may register others meanwhile
    cache.building.insert(path);
    GameObject* root = World::Current().BuildPrefab([&] { return build(data); });
    // Erased before the null check, so that a builder that made nothing can be tried again by a
    // later load.
    ResourceCache::Current().building.erase(path);
    if (!root) {
        Log::Error("Resources: the builder of prefab '", path, "' made nothing");
        return nullptr;
    }
    // Stored only after a successful build. Later loads return this same original until it is
    // destroyed, and the caller gets a plain pointer without ownership.
    ResourceCache::Current().prefabs[path] = root;
    return root;
}

}  // namespace td
