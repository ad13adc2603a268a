#pragma once
// Packaged resources: assets loaded by path from the game's resource folder
// (assets/Resources/ under the asset directory). A path names an asset without its file
// extension, with '/' between folders: "CarData/Car3/Body/0", "AllEnvironments/3/Environment3".
//
// What a path reads, by type:
//   Texture2D, Sprite   <path>.png   (a sprite covers the whole image, pivot at its centre)
//   Material            <path>.json  (shader, colours, numbers, vectors, textures by resource
//                                     path, keywords, render queue, main texture offset/scale)
//   PostProcessProfile  <path>.json  (bloom, colorGrading, vignette)
//   TextAsset           <path>.txt, else <path>.json
//   Json                <path>.json
//   GameObject          a prefab: the builder registered under the path, fed <path>.json
//
// Rules:
// - Loaded assets are cached per path and type in the current World: loading twice returns the
//   same object. A shared asset is shared: changing a loaded material changes it for every user.
// - A prefab is built once, outside every scene, through World::BuildPrefab: its objects never
//   wake and serve as originals for Instantiate. Its data file is optional (the builder then gets
//   a null Json); a data file that is not valid JSON fails the load.
// - A missing or unreadable resource returns null with an error log naming the path.
// - A path can never leave the resource folder: absolute paths, '..' or '.' parts, empty parts,
//   backslashes, ':' and NUL bytes are refused, and so is any path whose file resolves (through
//   symbolic links) outside the folder. A refused path returns null, logs why, and reads nothing.
// - SetRoot is a start-up setting (process-wide); changing it empties the current World's cache.
//   Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/rendering.h"
#include "platform/sprite.h"

namespace td {

// A text file as one string.
class TextAsset {
public:
    std::string name;
    std::string text;
};

// What Resources::Load<T> returns: shared assets for most types, the prefab original (owned by
// the World) for GameObject; sprites, documents and texts are read-only.
template <class T>
struct ResourceHandle {
    using type = std::shared_ptr<T>;
};
template <>
struct ResourceHandle<GameObject> {
    using type = GameObject*;
};
template <>
struct ResourceHandle<Json> {
    using type = std::shared_ptr<const Json>;
};
template <>
struct ResourceHandle<Sprite> {
    using type = SpriteHandle;
};
template <>
struct ResourceHandle<TextAsset> {
    using type = std::shared_ptr<const TextAsset>;
};

class Resources {
public:
    template <class T>
    using Handle = typename ResourceHandle<T>::type;

    // Supported: Texture2D, Sprite, Material, PostProcessProfile, TextAsset, Json, GameObject.
    template <class T>
    static Handle<T> Load(const std::string& path);

    // A prefab builder creates the prefab's objects with GameObject::Create and returns the root;
    // `data` is the prefab's data file (null when it has none). Registering a path again replaces
    // the builder (a prefab already built stays cached). Per World, like scene registrations.
    using PrefabBuilder = std::function<GameObject*(const Json& data)>;
    static void RegisterPrefab(const std::string& path, PrefabBuilder builder);
    static bool IsPrefabRegistered(const std::string& path);

    // The resource folder itself (the default is the packaged assets/Resources).
    static void SetRoot(const std::string& directory);
    static void ResetRoot();
    static std::string root();

    // Forgets every cached asset of the current World (prefab originals are destroyed).
    static void UnloadAll();
};

template <>
std::shared_ptr<Texture2D> Resources::Load<Texture2D>(const std::string& path);
template <>
SpriteHandle Resources::Load<Sprite>(const std::string& path);
template <>
std::shared_ptr<Material> Resources::Load<Material>(const std::string& path);
template <>
std::shared_ptr<PostProcessProfile> Resources::Load<PostProcessProfile>(const std::string& path);
template <>
std::shared_ptr<const TextAsset> Resources::Load<TextAsset>(const std::string& path);
template <>
std::shared_ptr<const Json> Resources::Load<Json>(const std::string& path);
template <>
GameObject* Resources::Load<GameObject>(const std::string& path);

}  // namespace td
