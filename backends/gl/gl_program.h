#pragma once
// A linked GLSL program with its uniform locations looked up once and remembered.
#include "backends/gl/gl_api.h"

#include <string>
#include <unordered_map>

namespace td::gl {

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() { Release(); }

    // Compiles and links; false with `error` naming the stage and the driver's log.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Release();
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    // -1 for a uniform the program does not use (setting it is then a no-op). Names are
    // remembered by address too, so the string literals of the draw calls are looked up once.
    GLint Uniform(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
    std::unordered_map<const char*, GLint> byAddress_;
};

}  // namespace td::gl
