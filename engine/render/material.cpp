// The built-in shaders and materials.
#include <cmath>
#include <utility>

#include "platform/rendering.h"

namespace td {
namespace {

// Builds the shader table. Standard has to stay the first entry, because Shader::Standard returns
// the front of the list without looking at names.
std::vector<Shader> MakeShaders() {
    std::vector<Shader> list;
    {
        Shader s;
        s.name = "Standard";
        s.renderQueue = RenderQueue::Geometry;
        s.defaults = {{"_Color", Color::white()},
                      {"_Glossiness", 0.5f},
                      {"_Metallic", 0.f},
                      {"_Mode", 0.f},
                      {"_SrcBlend", 1.f},
                      {"_DstBlend", 0.f},
                      {"_ZWrite", 1.f},
                      {"_Cutoff", 0.5f},
                      {"_EmissionColor", Color::black()}};
        // Texture slots are declared by name only; they hold no texture until a material sets one,
        // yet HasProperty already reports them.
        s.textures = {"_MainTex", "_BumpMap", "_EmissionMap"};
        list.push_back(std::move(s));
    }
    {
        Shader s;
        s.name = "Unlit/Color";
        s.defaults = {{"_Color", Color::white()}};
        list.push_back(std::move(s));
    }
    {
        Shader s;
        s.name = "Unlit/Texture";
        s.textures = {"_MainTex"};
        list.push_back(std::move(s));
    }
    {
        Shader s;
        s.name = "Unlit/Transparent";
        s.renderQueue = RenderQueue::Transparent;
        s.textures = {"_MainTex"};
        list.push_back(std::move(s));
    }
    {
        Shader s;
        s.name = "Sprites/Default";
        s.renderQueue = RenderQueue::Transparent;
        s.defaults = {{"_Color", Color::white()}};
        s.textures = {"_MainTex"};
        list.push_back(std::move(s));
    }
    {
        Shader s;
        s.name = "Skybox/Procedural";
        s.renderQueue = RenderQueue::Background;
        s.defaults = {{"_SkyTint", Color{0.5f, 0.5f, 0.5f, 1.f}},
                      {"_GroundColor", Color{0.369f, 0.349f, 0.341f, 1.f}},
                      {"_Exposure", 1.3f},
                      {"_SunSize", 0.04f},
                      {"_AtmosphereThickness", 1.f}};
        list.push_back(std::move(s));
    }
    {
        Shader s;
        s.name = "Skybox/Gradient";
        s.renderQueue = RenderQueue::Background;
        s.defaults = {{"_TopColor", Color{0.36f, 0.58f, 0.9f, 1.f}},
                      {"_HorizonColor", Color{0.85f, 0.9f, 0.95f, 1.f}},
                      {"_BottomColor", Color{0.45f, 0.45f, 0.45f, 1.f}},
                      {"_Exponent", 1.f}};
        list.push_back(std::move(s));
    }
    return list;
}

// Built on the first call and constant afterwards. Materials and callers of Find keep pointers
// into this vector, so it must not grow or be rebuilt later.
const std::vector<Shader>& Shaders() {
    static const std::vector<Shader> shaders = MakeShaders();
    return shaders;
}

const Vector4* AsVector(const Material::Value& v) {
    return std::get_if<Vector4>(&v);
}

}  // namespace

// Compares the full name, case included, and returns null for an unknown one.
const Shader* Shader::Find(const std::string& name) {
    for (const Shader& s : Shaders())
        if (s.name == name) return &s;
    return nullptr;
}

const Shader& Shader::Standard() {
    return Shaders().front();
}

// --- Material ---

Material::Material() : Material(Shader::Standard()) {}

// Keeps the shader's address, so the shader must outlive the material. The defaults are copied, so
// later Set calls change this material and not the shader.
Material::Material(const Shader& shader) : shader_(&shader) {
    values_ = shader.defaults;
}

// emplace adds only the defaults whose names are missing, so values already held survive the
// switch. A red "_Color" set under Standard stays red under Sprites/Default, and properties known
// only to the old shader stay in the map too.
void Material::SetShader(const Shader& shader) {
    shader_ = &shader;
    for (const auto& [key, value] : shader.defaults) values_.emplace(key, value);
}

// Replaces whatever the name held, even a value of another type; a later GetFloat of it then
// returns its default.
void Material::SetColor(const std::string& property, Color value) {
    values_[property] = value;
}

// Colours and vectors are read as each other, component by component, so a property set with
// SetVector can be read here. A float is not widened to a colour: it yields def.
Color Material::GetColor(const std::string& property, Color def) const {
    auto it = values_.find(property);
    if (it == values_.end()) return def;
    if (const Color* c = std::get_if<Color>(&it->second)) return *c;
    if (const Vector4* v = AsVector(it->second)) return {v->x, v->y, v->z, v->w};
    return def;
}

void Material::SetFloat(const std::string& property, float value) {
    values_[property] = value;
}

float Material::GetFloat(const std::string& property, float def) const {
    auto it = values_.find(property);
    if (it == values_.end()) return def;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return def;
}

// Whole numbers are held as floats. Rounding goes to the nearest with halves away from zero, so
// 2.5 reads as 3 and -2.5 as -3, and 0.9999 is not cut down to 0.
int Material::GetInt(const std::string& property, int def) const {
    auto it = values_.find(property);
    if (it == values_.end()) return def;
    if (const float* f = std::get_if<float>(&it->second)) return static_cast<int>(std::lround(*f));
    return def;
}

void Material::SetVector(const std::string& property, Vector4 value) {
    values_[property] = value;
}

Vector4 Material::GetVector(const std::string& property, Vector4 def) const {
    auto it = values_.find(property);
    if (it == values_.end()) return def;
    if (const Vector4* v = AsVector(it->second)) return *v;
    if (const Color* c = std::get_if<Color>(&it->second)) return {c->r, c->g, c->b, c->a};
    return def;
}

// A null texture is stored like any other: GetTexture then returns null as for an unset name, but
// HasProperty reports the property as present.
void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
    textures_[property] = std::move(texture);
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

// Without an entry the offset is 0 and, in GetTextureScale, the scale is 1, which leaves texture
// coordinates unchanged.
Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = textureTransforms_.find(property);
    return it == textureTransforms_.end() ? Vector2{0, 0} : it->second.offset;
}

// Offset and scale share one entry per property, so setting one leaves an earlier value of the
// other alone.
void Material::SetTextureOffset(const std::string& property, Vector2 offset) {
    textureTransforms_[property].offset = offset;
}

Vector2 Material::GetTextureScale(const std::string& property) const {
    auto it = textureTransforms_.find(property);
    return it == textureTransforms_.end() ? Vector2{1, 1} : it->second.scale;
}

void Material::SetTextureScale(const std::string& property, Vector2 scale) {
    textureTransforms_[property].scale = scale;
}

// The shader's own value properties need no separate check, since the constructor and SetShader
// copy them into values_. Its texture slots are not copied, hence the third test.
bool Material::HasProperty(const std::string& property) const {
    return values_.count(property) > 0 || textures_.count(property) > 0 ||
           shader_->textures.count(property) > 0;
}

// Takes over values, textures, tiling, keywords and render queue but not the shader. The maps are
// replaced, not merged, so a texture set only on this material is gone afterwards. Textures are
// shared between both materials, not duplicated.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    values_ = other.values_;
    // Declared defaults of this material's shader that the other one lacks stay available.
    for (const auto& [key, value] : shader_->defaults) values_.emplace(key, value);
    textures_ = other.textures_;
    textureTransforms_ = other.textureTransforms_;
    keywords_ = other.keywords_;
    renderQueue_ = other.renderQueue_;
}

// The check comes before any assignment, so a refused target is left unchanged.
bool PostProcessProfile::ApplyTo(PostProcessing* target) const {
    if (!CanBeAppliedTo(target)) return false;
    target->settings = settings;
    target->profileName = name;
    return true;
}

}  // namespace td
