#pragma once
#include <string>

#include "app/render/Gl.h"

namespace dh {

// A linked GL program from shader bodies written in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; the version line and precision are added here for the platform.
class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Throws std::runtime_error with the compiler's log when a stage does not compile or link.
    // `fragmentLibrary` and `vertexLibrary` are shared code placed before each stage's own source.
    void Build(const std::string& name, const char* vertexBody, const char* fragmentBody,
               const char* fragmentLibrary = "", const char* vertexLibrary = "");
    GLuint Id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

    // The prefix every stage gets: "#version 330 core" or "#version 300 es" with precisions.
    static std::string Prefix();

private:
    GLuint program_ = 0;
};

}  // namespace dh
