#pragma once
// GLSL 3.30 sources of the renderer's four programs: lit meshes, the shadow map, the post pass,
// and the interface (also used for the sky gradient and the particle quads).
namespace td::gl::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Point and spot lights the mesh program takes per draw (the nearest to the camera).
inline constexpr int kMaxLocalLights = 4;

}  // namespace td::gl::shaders
