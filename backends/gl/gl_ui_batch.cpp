/*
 * Gathers triangles in memory and sends them in one draw when the texture or clip is about to
 * change. Begin comes first, then SetTexture and SetClip ahead of the vertices they apply to. The
 * caller ends with Flush, because anything still waiting is dropped by the next Begin.
 */
#include "backends/gl/gl_ui_batch.h"

#include <cstddef>

namespace td::gl {

void UiBatch::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(UiVertex);
    auto attribute = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(UiVertex, x));
    attribute(1, 2, offsetof(UiVertex, u));
    attribute(2, 4, offsetof(UiVertex, r));
    // These four floats cover mode, edge and the two spare values, which lie next to each other in
    // UiVertex.
    attribute(3, 4, offsetof(UiVertex, mode));
    attribute(4, 4, offsetof(UiVertex, outlineR));
    glBindVertexArray(0);
}

void UiBatch::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    vao_ = buffer_ = 0;
    capacity_ = 0;
    vertices_.clear();
}

void UiBatch::Begin(Program& program, const Matrix4x4& matrix) {
    vertices_.clear();
    program.Use();
    glUniformMatrix4fv(program.Uniform("uMatrix"), 1, GL_FALSE, matrix.m);
    glUniform1i(program.Uniform("uTexture"), 0);
    texture_ = 0;
    clipOn_ = false;
    glDisable(GL_SCISSOR_TEST);
}

void UiBatch::SetTexture(GLuint texture) {
    if (texture == texture_) return;
    // The waiting vertices belong to the old texture, so they must be drawn before it is replaced.
    Flush();
    texture_ = texture;
}

void UiBatch::SetClip(bool on, int x, int y, int width, int height) {
    // While clipping stays off, the rectangle is ignored, so differing numbers do not split the
    // batch.
    const bool same =
        on == clipOn_ && (!on || (clip_[0] == x && clip_[1] == y && clip_[2] == width && clip_[3] == height));
    if (same) return;
    Flush();
    clipOn_ = on;
    clip_[0] = x;
    clip_[1] = y;
    clip_[2] = width;
    clip_[3] = height;
}

void UiBatch::Add(const UiVertex* vertices, size_t count) {
    vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void UiBatch::Flush() {
    if (vertices_.empty()) return;
    if (clipOn_) {
        glEnable(GL_SCISSOR_TEST);
        // GL rejects a negative scissor size, so it becomes zero, which draws nothing.
        glScissor(clip_[0], clip_[1], clip_[2] > 0 ? clip_[2] : 0, clip_[3] > 0 ? clip_[3] : 0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = vertices_.size() * sizeof(UiVertex);
    if (bytes > capacity_) {
        // Doubling leaves room to grow: 100 vertices of 68 bytes need 6800 and reserve 13600, so
        // later batches up to that size reuse the storage.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace td::gl
