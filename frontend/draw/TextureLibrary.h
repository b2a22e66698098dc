#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <unordered_map>

namespace frontend {

/// Textures by name, made once: a packaged picture (textures/NAME.png, then
/// pictures/NAME.png) when there is one, else one we make in code; unknown names draw
/// white and are logged once.
class TextureLibrary {
 public:
  TextureLibrary() = default;
  ~TextureLibrary();
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;

  void setPackagedDir(std::filesystem::path dir) { packagedDir_ = std::move(dir); }
  /// The texture of that name ("" is plain white).
  GLuint get(const std::string& name);

 private:
  GLuint upload(int width, int height, const unsigned char* rgba, bool repeat);
  GLuint loadFile(const std::string& name);
  std::filesystem::path packagedDir_;
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace frontend
