/*
 * Turns a vertex and a fragment source into a linked GL program and answers uniform lookups from
 * memory. Build discards the previous program first, compiles both stages, links them, and leaves
 * id_ at 0 on failure. Uniform is meant for use after a successful Build, since locations belong
 * to one linked program.
 */
#include "backends/gl/gl_program.h"

#include <string>

#include <vector>

namespace td::gl {
namespace {

GLuint Compile(GLenum stage, const char* source, std::string& log) {
    const GLuint shader = glCreateShader(stage);
#ifdef __EMSCRIPTEN__
    // WebGL2 takes the same shaders as OpenGL ES 3.0: only the first line (the version) differs.
    std::string es = source;
    // The replaced range stops before the newline, which still ends the new header. One line
    // becomes three, so line numbers in the driver's log run two higher than in the source.
    es.replace(0, es.find('\n'), "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;");
    const char* esSource = es.c_str();
    glShaderSource(shader, 1, &esSource, nullptr);
#else
    glShaderSource(shader, 1, &source, nullptr);
#endif
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so an empty log still reads as a valid string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool Program::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                    std::string& error) {
    Release();
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = name + " vertex shader: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = name + " fragment shader: " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(id_, static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = name + " link: " + text.data();
        Release();
        return false;
    }
    return true;
}

void Program::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    uniforms_.clear();
    byAddress_.clear();
}

// Looks up by address, then by text, and asks the driver only when both miss; -1 is remembered
// too. An address must keep holding the same text until Release, because a hit never compares
// characters.
GLint Program::Uniform(const char* name) {
    if (auto hit = byAddress_.find(name); hit != byAddress_.end()) return hit->second;
    GLint location = -1;
    if (auto it = uniforms_.find(name); it != uniforms_.end()) {
        location = it->second;
    } else {
        location = glGetUniformLocation(id_, name);
        uniforms_.emplace(name, location);
    }
    byAddress_.emplace(name, location);
    return location;
}

}  // namespace td::gl
