/*
 * Builds GL programs from shader bodies. Each stage's source is joined as the platform's prefix, a
 * shared library and the body, then compiled, and the two stages are linked. A stage that does not
 * compile, or a pair that does not link, ends in an exception carrying the driver's log, and the
 * object keeps the program it had before.
 */
#include "app/render/Shader.h"

#include <stdexcept>
#include <vector>

namespace dh {

namespace {

GLuint Compile(const std::string& name, GLenum stage, const char* library, const char* body) {
    // GLSL wants #version ahead of any other code, so the prefix leads; the library precedes the
    // body so that the body can call its functions.
    std::string source = Shader::Prefix() + library + body;
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing null. With no log it is 0, and one zeroed char
        // still makes a valid empty string.
        std::vector<char> log(length > 1 ? length : 1);
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 ": " + log.data());
    }
    return shader;
}

}  // namespace

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

std::string Shader::Prefix() {
#if defined(__EMSCRIPTEN__) || defined(DARKHOUSE_GLES)
    // GLSL ES gives shadow samplers no default precision.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
    return "#version 330 core\n";
#endif
}

void Shader::Build(const std::string& name, const char* vertexBody, const char* fragmentBody,
                   const char* fragmentLibrary, const char* vertexLibrary) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexLibrary, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentLibrary, fragmentBody);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader that is still attached is only marked for deletion here; GL frees it along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(length > 1 ? length : 1);
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(program);
        throw std::runtime_error("shader " + name + " (link): " + log.data());
    }
    // Replaced only after a successful link. Uniform locations read from the old program do not
    // carry over to the new one.
    if (program_) glDeleteProgram(program_);
    program_ = program;
}

}  // namespace dh
