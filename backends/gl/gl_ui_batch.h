#pragma once
// Batched triangles for the interface program: vertices gather until the texture or the clip
// changes, then go to the GPU in one draw. Also used for the sky gradient and particle quads.
#include "backends/gl/gl_api.h"

#include <vector>

#include "backends/gl/gl_program.h"
#include "platform/rendering.h"

namespace td::gl {

struct UiVertex {
    float x = 0, y = 0, z = 0;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
    float mode = 0;  // 0 picture, 1 distance-field text
    float edge = 0;  // text: where the outline ends in the distance field (0: no outline)
    float spare[2] = {0, 0};
    float outlineR = 0, outlineG = 0, outlineB = 0, outlineA = 0;
};

class UiBatch {
public:
    UiBatch() = default;
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch() { Release(); }

    void Init();
    void Release();

    // Starts a run of draws with the interface program and this matrix.
    void Begin(Program& program, const Matrix4x4& matrix);
    void SetTexture(GLuint texture);
    // Scissor in framebuffer pixels; off when `on` is false.
    void SetClip(bool on, int x, int y, int width, int height);
    void Add(const UiVertex* vertices, size_t count);  // a triangle list
    void Flush();
    size_t drawCalls() const { return drawCalls_; }
    void ResetCounters() { drawCalls_ = 0; }

private:
    GLuint vao_ = 0, buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<UiVertex> vertices_;
    GLuint texture_ = 0;
    bool clipOn_ = false;
    int clip_[4] = {0, 0, 0, 0};
    size_t drawCalls_ = 0;
};

}  // namespace td::gl
