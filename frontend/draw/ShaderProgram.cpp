/*
 * Compiles and links a vertex and a fragment shader, then serves uniform locations from a cache.
 * build works on local handles and swaps the new program in only after a successful link, so a
 * failed rebuild leaves the old one usable. All of it needs a current OpenGL context.
 */
#include "frontend/draw/ShaderProgram.h"

#include <vector>

namespace frontend {

namespace {

GLuint compile(GLenum kind, const char* source, std::string* log) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as a valid string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    *log = text.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const char* vertexSource, const char* fragmentSource,
                          const std::string& name, std::string* why) {
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, &log);
  if (!vs) {
    *why = name + " vertex shader: " + log;
    return false;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
  if (!fs) {
    glDeleteShader(vs);
    *why = name + " fragment shader: " + log;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {0};
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    glDeleteProgram(program);
    *why = name + " program: " + text;
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = program;
  // Locations belong to one linked program, so the old ones may not fit the new.
  locations_.clear();
  return true;
}

GLint ShaderProgram::uniform(const char* name) {
  auto found = locations_.find(name);
  if (found != locations_.end()) return found->second;
  GLint at = glGetUniformLocation(program_, name);
  // A missing uniform is cached as -1 too, which glUniform calls silently ignore.
  locations_.emplace(name, at);
  return at;
}

}  // namespace frontend
