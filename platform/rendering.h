#pragma once
// Rendering: what the game reads and writes about how the world looks. Textures, shaders by
// name, materials, meshes, mesh renderers, lights, cameras, the scene-wide render settings (fog,
// ambient light, sky, sun), the shadow distance and camera post-processing. Once per frame the
// engine gathers the visible renderers into a draw list and hands it to a render backend (the
// desktop window draws it; headless, a null backend only counts it). See the bottom of this file.
//
// Rules:
// - Assets (Texture2D, Mesh, Material, PostProcessProfile) are shared by std::shared_ptr. A
//   shared material is one asset: changing it changes every renderer that uses it. A renderer's
//   `material()` is its own copy, made on first use (see Renderer).
// - Coordinates follow platform/math.h (left-handed, y up, z forward). Screen points are pixels
//   from the bottom-left corner of the screen; viewport points are 0..1 over the camera's rect;
//   the z of a screen or viewport point is the distance in front of the camera along its forward.
// - Triangles wind clockwise seen from their front side.
// - RenderSettings and QualitySettings belong to the current World: each new World starts from
//   the defaults written below. Everything here is main-thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui_graphics.h"

namespace td {

// ---------------------------------------------------------------------------------------------
// Geometry helpers

// A 4x4 matrix stored column by column (m[column * 4 + row]), as OpenGL reads it.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    // Camera space (looking down +z) to clip space; depth maps near..far to -1..1 after the divide.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Matrix4x4 Ortho(float halfWidth, float halfHeight, float nearZ, float farZ);

    float At(int row, int column) const { return m[column * 4 + row]; }
    float& At(int row, int column) { return m[column * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    // With the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transforms only (no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // The inverse; the identity for a singular matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    bool operator==(const Matrix4x4&) const = default;
};

// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // The box around this box after an affine transform.
    Bounds Transformed(const Matrix4x4& matrix) const;
    bool operator==(const Bounds&) const = default;
};

// A half-line: origin plus a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The world pose of a transform as a matrix (parents' scales and rotations included).
Matrix4x4 LocalToWorldMatrix(const Transform& transform);

// ---------------------------------------------------------------------------------------------
// Textures and shaders

// An RGBA image, 8 bits per channel, rows stored from the top row down.
class Texture2D : public Object {
public:
    Texture2D() = default;
    Texture2D(int width, int height);

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    // (x, y) with y counted from the top row. Outside the image: clear black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Replaces the image by a decoded PNG (or another format the decoder knows). False, with the
    // texture unchanged and `error` filled, when the bytes are not an image.
    bool LoadImage(const std::vector<uint8_t>& encoded, std::string* error = nullptr);
};

// A shader by name. The built-in set: "Standard" (lit, with the blend settings below),
// "Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "Sprites/Default", "Skybox/Procedural",
// "Skybox/Gradient". Each declares its properties with default values and a render queue.
class Shader {
public:
    using Value = std::variant<float, Color, Vector4>;

    std::string name;
    int renderQueue = 2000;
    std::map<std::string, Value> defaults;  // declared properties (textures default to none)
    std::set<std::string> textures;         // declared texture properties

    // The built-in shader of that name, or null.
    static const Shader* Find(const std::string& name);
    static const Shader& Standard();
};

// Render queues: lower draws first.
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
};

// ---------------------------------------------------------------------------------------------
// Materials

// A shader plus named property values, enabled keywords, a render queue and the main texture's
// offset and scale. The blend settings the game writes are plain properties and keywords: ints
// "_SrcBlend", "_DstBlend", "_ZWrite", keywords "_ALPHATEST_ON", "_ALPHABLEND_ON",
// "_ALPHAPREMULTIPLY_ON"; the renderer reads them (blend factors 0 zero, 1 one, 5 source alpha,
// 10 one minus source alpha).
//
// - Numbers are one kind: SetInt stores a float, GetFloat reads it and GetInt rounds it.
//   Colours and vectors read as each other. Any other mismatch reads as the default given.
// - Setting a property the shader does not declare is kept (and copied) all the same.
// - The copy constructor copies everything: shader, name, values, keywords, queue, texture
//   offsets and scales. The copy is a new object with its own identity.
class Material : public Object {
public:
    Material();  // the Standard shader
    explicit Material(const Shader& shader);
    Material(const Material& other) = default;
    Material& operator=(const Material&) = delete;

    std::string name;

    const Shader& shader() const { return *shader_; }
    // Keeps every value set so far and adds the new shader's defaults for the rest.
    void SetShader(const Shader& shader);

    // The main colour ("_Color").
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    // The main texture ("_MainTex") with its offset and scale.
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

    void SetColor(const std::string& property, Color value);
    Color GetColor(const std::string& property, Color def = Color::black()) const;
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float def = 0.f) const;
    void SetInt(const std::string& property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(const std::string& property, int def = 0) const;
    void SetVector(const std::string& property, Vector4 value);
    Vector4 GetVector(const std::string& property, Vector4 def = {}) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vector2 offset);
    Vector2 GetTextureScale(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 scale);
    // The shader declares it, or a value has been set.
    bool HasProperty(const std::string& property) const;

    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }
    const std::set<std::string>& shaderKeywords() const { return keywords_; }

    // The queue this material draws in: the value set, or the shader's when it is -1.
    int renderQueue() const { return renderQueue_ < 0 ? shader_->renderQueue : renderQueue_; }
    // -1 means "the shader's queue".
    void SetRenderQueue(int queue) { renderQueue_ = queue < 0 ? -1 : queue; }
    int rawRenderQueue() const { return renderQueue_; }

    // Copies every value, keyword, texture offset and scale and the render queue of `other`;
    // keeps this material's shader and name.
    void CopyPropertiesFromMaterial(const Material& other);

    // Everything set, for the renderer and tools.
    using Value = std::variant<float, Color, Vector4>;
    const std::map<std::string, Value>& values() const { return values_; }
    const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return textures_; }

private:
    struct TextureTransform {
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const Shader* shader_;
    std::map<std::string, Value> values_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::map<std::string, TextureTransform> textureTransforms_;
    std::set<std::string> keywords_;
    int renderQueue_ = -1;
};

// ---------------------------------------------------------------------------------------------
// Meshes

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// The vertex data of a mesh: one normal and one texture coordinate per position, triangles as
// index triples (clockwise from the front).
struct MeshGeometry {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
};

// A mesh is made of primitive parts: one for the simple primitives, several for a composite
// (a car body and its cabin, a barrier with posts). Sizes are full extents in local units:
// a cube of size (1, 1, 1) spans -0.5..0.5; a cylinder or capsule of size (1, 2, 1) is 1 wide
// and 2 tall along y; a plane of size (10, 0, 10) lies flat facing up, a quad faces -z.
class Mesh : public Object {
public:
    struct Part {
        PrimitiveType kind = PrimitiveType::Cube;
        Vector3 center;
        Vector3 size{1, 1, 1};
        Quaternion rotation;
    };

    std::string name;
    std::vector<Part> parts;

    // In the kind's usual size: cube and sphere 1, capsule and cylinder (1, 2, 1), plane
    // (10, 0, 10), quad (1, 1, 0).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType kind);
    static std::shared_ptr<Mesh> Primitive(PrimitiveType kind, Vector3 size);
    static std::shared_ptr<Mesh> Composite(std::string name, std::vector<Part> parts);

    // Local bounds of all parts.
    Bounds bounds() const;
    // Triangulated vertex data (spheres, capsules and cylinders with `segments` around).
    MeshGeometry BuildGeometry(int segments = 24) const;
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

// ---------------------------------------------------------------------------------------------
// Renderers

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Draws its object with materials, one per slot.
//
// Material ownership: every slot holds a std::shared_ptr<Material>.
// - sharedMaterial()/sharedMaterials() read the slots as they are; SetSharedMaterial(s) puts
//   shared assets in them. Changing a shared material changes every renderer that uses it.
// - material()/materials() give this renderer's own copies: on first use each slot's shared
//   material is replaced by a copy (named "<name> (Instance)") that only this renderer uses;
//   later calls return the same copy. SetMaterial(s) installs a material as this renderer's own.
// - A renderer copied by Instantiate shares its original's materials, own copies included, until
//   its material() makes copies of its own.
class Renderer : public Behaviour {
public:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    Renderer& operator=(const Renderer&) = delete;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    // The slots read one by one, without making a list (the drawing reads them every frame).
    size_t sharedMaterialCount() const { return slots_.size(); }
    Material* sharedMaterialAt(size_t slot) const { return slots_[slot].material.get(); }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // The mesh drawn, or null.
    virtual std::shared_ptr<Mesh> RenderMesh() const { return nullptr; }
    // World-space box around what is drawn (a point at the object's position without a mesh).
    Bounds bounds() const;

private:
    struct Slot {
        Slot() = default;
        explicit Slot(std::shared_ptr<Material> m, bool isOwn = false) : material(std::move(m)), own(isOwn) {}
        // A copied renderer shares the material but does not own it.
        Slot(const Slot& o) : material(o.material) {}
        Slot& operator=(const Slot& o) {
            material = o.material;
            own = false;
            return *this;
        }
        Slot(Slot&&) noexcept = default;
        Slot& operator=(Slot&&) noexcept = default;
        std::shared_ptr<Material> material;
        bool own = false;  // a copy made for (or given to) this renderer
    };
    std::shared_ptr<Material> OwnCopy(Slot& slot);
    std::vector<Slot> slots_;
};

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> RenderMesh() const override;
};

// ---------------------------------------------------------------------------------------------
// Lights

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;      // point and spot lights
    float spotAngle = 30.f;  // degrees, full cone
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.f;
};

// ---------------------------------------------------------------------------------------------
// Post-processing

struct PostProcessSettings {
    struct Bloom {
        bool enabled = false;
        float intensity = 0.f;
        float threshold = 1.f;
        Color color = Color::white();
    } bloom;
    struct ColorGrading {
        bool enabled = false;
        float postExposure = 0.f;  // EV
        float contrast = 0.f;      // -100..100
        float saturation = 0.f;    // -100..100
        float temperature = 0.f;   // -100..100
        float tint = 0.f;          // -100..100
        Color colorFilter = Color::white();
    } colorGrading;
    struct Vignette {
        bool enabled = false;
        float intensity = 0.f;  // 0..1
        float smoothness = 0.2f;
        Color color = Color::black();
    } vignette;
};

// The post-processing of the camera on the same object.
class PostProcessing : public Behaviour {
public:
    PostProcessSettings settings;
    std::string profileName;  // the preset last applied
};

// A stored post-processing look (an asset, loaded from JSON or built in code).
class PostProcessProfile {
public:
    std::string name;
    PostProcessSettings settings;

    bool CanBeAppliedTo(const PostProcessing* target) const { return target != nullptr; }
    // Copies the settings into the component; false (and nothing changes) when it cannot apply.
    bool ApplyTo(PostProcessing* target) const;
};

// ---------------------------------------------------------------------------------------------
// Cameras

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view height
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.f};
    float depth = 0.f;      // cameras draw in ascending depth
    int cullingMask = -1;   // bit per layer
    Rect rect{0, 0, 1, 1};  // viewport on the screen, 0..1

    // The first enabled camera tagged "MainCamera" whose object is active, or null.
    static Camera* main();
    // Enabled cameras on active objects, in ascending depth.
    static std::vector<Camera*> allCameras();

    // The camera's rectangle in screen pixels (of Screen, platform/input.h) and its aspect
    // ratio (width / height).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;  // camera space looks down +z
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
};

// ---------------------------------------------------------------------------------------------
// Scene-wide settings (per World)

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class AmbientMode { Skybox, Trilight, Flat };

// Defaults: fog off, colour (0.5, 0.5, 0.5), exponential squared, density 0.01, linear from 0 to
// 300; ambient from the skybox with sky (0.212, 0.227, 0.259), equator (0.114, 0.125, 0.133) and
// ground (0.047, 0.043, 0.035) colours, intensity 1; no skybox, no sun.
class RenderSettings {
public:
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color c);
    static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    static float fogDensity();
    static void SetFogDensity(float density);
    static float fogStartDistance();
    static void SetFogStartDistance(float distance);
    static float fogEndDistance();
    static void SetFogEndDistance(float distance);

    static AmbientMode ambientMode();
    static void SetAmbientMode(AmbientMode mode);
    // The ambient light is the sky colour (the flat ambient uses it alone).
    static Color ambientLight() { return ambientSkyColor(); }
    static void SetAmbientLight(Color c) { SetAmbientSkyColor(c); }
    static Color ambientSkyColor();
    static void SetAmbientSkyColor(Color c);
    static Color ambientEquatorColor();
    static void SetAmbientEquatorColor(Color c);
    static Color ambientGroundColor();
    static void SetAmbientGroundColor(Color c);
    static float ambientIntensity();
    static void SetAmbientIntensity(float intensity);

    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    // The light the sky and the shadows follow. When none is set (or it is gone), the renderer
    // takes the brightest enabled directional light.
    static Light* sun();
    static void SetSun(Light* light);
};

// Default shadow distance: 150.
class QualitySettings {
public:
    static float shadowDistance();
    static void SetShadowDistance(float distance);
};

// ---------------------------------------------------------------------------------------------
// The draw list and the render backend (for the engine and the backends; the game never needs
// these). Built once per frame in the render phase: everything a backend draws comes in it, so a
// backend reads nothing else of the World. The pointers inside stay valid only during
// RenderBackend::Draw.

class ParticleSystem;

struct DrawItem {
    const Mesh* mesh = nullptr;
    Matrix4x4 localToWorld;
    std::vector<const Material*> materials;   // one per slot; a null slot draws with a fallback
    int renderQueue = RenderQueue::Geometry;  // the lowest queue among the slots
    int layer = 0;
    ShadowCastingMode shadowCasting = ShadowCastingMode::On;
    bool receiveShadows = true;
    Bounds bounds;            // world space
    uint64_t rendererId = 0;  // the renderer's instance id
};

struct LightItem {
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;
    float spotAngle = 30.f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.f;
    Vector3 position;
    Vector3 direction{0, 0, 1};  // the light's forward
    bool isSun = false;
};

struct CameraView {
    Vector3 position;
    Quaternion rotation;
    Matrix4x4 view;
    Matrix4x4 projection;
    Rect pixelRect;
    float nearClip = 0.3f, farClip = 1000.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    float depth = 0;
    bool hasPostProcessing = false;
    PostProcessSettings postProcessing;
    // Indices into DrawList::items that this camera sees (culling mask), in drawing order:
    // opaque queues front to back, then queues above 2500 back to front.
    std::vector<uint32_t> order;
};

struct EnvironmentSettings {
    bool fog = false;
    Color fogColor;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.f, fogEnd = 300.f;
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSky, ambientEquator, ambientGround;
    float ambientIntensity = 1.f;
    const Material* skybox = nullptr;
    float shadowDistance = 150.f;
};

struct DrawList {
    int64_t frame = 0;
    int screenWidth = 0, screenHeight = 0;
    std::vector<CameraView> cameras;  // ascending depth
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;
    int sunIndex = -1;  // into lights
    EnvironmentSettings environment;
    // Enabled particle effects on active objects (their particles are in world space); every
    // camera sees them.
    std::vector<const ParticleSystem*> particles;
    // Every drawn interface graphic, back to front, laid out for this frame's screen.
    std::vector<UiDrawItem> interface;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const DrawList& list) = 0;
};

}  // namespace td
