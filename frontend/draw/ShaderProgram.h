#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace frontend {

/// One linked GLSL program with its uniform locations looked up once each.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  /// Compiles and links; false with the compiler's message.
  bool build(const char* vertexSource, const char* fragmentSource, const std::string& name,
             std::string* why);
  void use() const { glUseProgram(program_); }
  GLint uniform(const char* name);
  GLuint id() const { return program_; }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace frontend
