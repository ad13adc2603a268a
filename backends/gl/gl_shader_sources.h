#pragma once
// GLSL 3.30 sources of the renderer's programs: lit meshes, the shadow map, the post pass and its
// bloom passes, and the interface (also used for the sky gradient and the particle quads).
namespace td::gl::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kPostVertex;
// Compiled twice: as it stands (no bloom: the frame pays nothing for it) and with
// "#define WITH_BLOOM 0" made 1 (PostFragmentWithBloom), which adds the bloom passes' glow.
extern const char* const kPostFragment;
// The bloom, on targets a quarter of the scene's size (drawn with kPostVertex): the bright parts
// past the threshold, downsampled, then blurred.
extern const char* const kBloomDownFragment;
extern const char* const kBloomBlurFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Point and spot lights the mesh program takes per draw (the nearest to the camera).
inline constexpr int kMaxLocalLights = 4;

}  // namespace td::gl::shaders
