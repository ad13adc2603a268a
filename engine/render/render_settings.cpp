// RenderSettings and QualitySettings: the current World's render state.
#include "engine/render/render_system.h"

namespace td {
namespace {
// Passes reads and writes of the render settings straight through to the RenderState held by the
// current World's RenderSystem. The state is looked up again on every call, so once another World
// is current the same calls reach that World's values. A setter only stores: the drawn frame
// changes when BuildDrawList next copies the values into the draw list's environment and picks the
// sun.
RenderState& S() {
    return RenderSystem::Current().state;
}
}  // namespace

bool RenderSettings::fog() {
    return S().fog;
}
void RenderSettings::SetFog(bool on) {
    S().fog = on;
}
Color RenderSettings::fogColor() {
    return S().fogColor;
}
void RenderSettings::SetFogColor(Color c) {
    S().fogColor = c;
}
FogMode RenderSettings::fogMode() {
    return S().fogMode;
}
void RenderSettings::SetFogMode(FogMode mode) {
    S().fogMode = mode;
}
float RenderSettings::fogDensity() {
    return S().fogDensity;
}
void RenderSettings::SetFogDensity(float density) {
    S().fogDensity = density;
}
float RenderSettings::fogStartDistance() {
    return S().fogStart;
}
void RenderSettings::SetFogStartDistance(float distance) {
    S().fogStart = distance;
}
float RenderSettings::fogEndDistance() {
    return S().fogEnd;
}
void RenderSettings::SetFogEndDistance(float distance) {
    S().fogEnd = distance;
}

AmbientMode RenderSettings::ambientMode() {
    return S().ambientMode;
}
void RenderSettings::SetAmbientMode(AmbientMode mode) {
    S().ambientMode = mode;
}
Color RenderSettings::ambientSkyColor() {
    return S().ambientSky;
}
void RenderSettings::SetAmbientSkyColor(Color c) {
    S().ambientSky = c;
}
Color RenderSettings::ambientEquatorColor() {
    return S().ambientEquator;
}
void RenderSettings::SetAmbientEquatorColor(Color c) {
    S().ambientEquator = c;
}
Color RenderSettings::ambientGroundColor() {
    return S().ambientGround;
}
void RenderSettings::SetAmbientGroundColor(Color c) {
    S().ambientGround = c;
}
float RenderSettings::ambientIntensity() {
    return S().ambientIntensity;
}
void RenderSettings::SetAmbientIntensity(float intensity) {
    S().ambientIntensity = intensity;
}

std::shared_ptr<Material> RenderSettings::skybox() {
    return S().skybox;
}
// The state shares ownership, while the draw list's environment gets only the raw pointer, so this
// reference helps keep the sky material alive while a list uses it.
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    S().skybox = std::move(material);
}
Light* RenderSettings::sun() {
    return S().sun.get();
}
// With no sun set, or one that is disabled or inactive, BuildDrawList falls back to the brightest
// directional light it gathered.
void RenderSettings::SetSun(Light* light) {
    S().sun = light;
}

float QualitySettings::shadowDistance() {
    return S().shadowDistance;
}
void QualitySettings::SetShadowDistance(float distance) {
    // A negative distance is stored as 0, so setting -5 reads back as 0.
    S().shadowDistance = distance < 0.f ? 0.f : distance;
}

}  // namespace td
