/*
 * Resolves a texture name to a GL texture, trying the cache, then the packaged pictures, then a
 * picture made in code, and white last. The result is stored under the requested name, and the
 * library owns it until destruction. The packaged folder must be set before the first request,
 * since cached names are not looked up again.
 */
#include "frontend/draw/TextureLibrary.h"

#include <stb/stb_image.h>

#include "engine/core/Log.h"
#include "frontend/draw/ProceduralTextures.h"

namespace frontend {

// Needs the GL context still current; ids handed out by get() are dead after this.
TextureLibrary::~TextureLibrary() {
  for (auto& entry : textures_) glDeleteTextures(1, &entry.second);
}

// Expects four bytes per pixel, rows tightly packed. The mipmaps are required by the minifying
// filter chosen below.
GLuint TextureLibrary::upload(int width, int height, const unsigned char* rgba, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

GLuint TextureLibrary::loadFile(const std::string& name) {
  // Only plain names inside the packaged folders: a name from a scene never walks out.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return 0;
  // The order matters: a name present in both folders takes the one in textures. An unreadable
  // file is logged and the search goes on.
  for (const char* folder : {"textures", "pictures"}) {
    std::filesystem::path file = packagedDir_ / folder / (name + ".png");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    int width = 0, height = 0, channels = 0;
    // PNG rows start at the top while GL's start at the bottom. The flag is global to stb_image
    // and so affects later loads elsewhere. The final 4 in the load call forces RGBA whatever the
    // file holds, as upload expects.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
      engine::Log::error("drawing: cannot read the picture " + file.string() + ": " +
                         stbi_failure_reason());
      continue;
    }
    GLuint id = upload(width, height, pixels, true);
    stbi_image_free(pixels);
    return id;
  }
  return 0;
}

GLuint TextureLibrary::get(const std::string& name) {
  auto found = textures_.find(name);
  if (found != textures_.end()) return found->second;
  GLuint id = name.empty() ? 0 : loadFile(name);
  if (!id) {
    Picture picture;
    if (!procedural::make(name.empty() ? "white" : name, picture)) {
      engine::Log::info("drawing: no texture named \"" + name + "\"; drawing it plain");
      procedural::make("white", picture);
    }
    // Sprite pictures are clamped so that filtering at an edge does not bleed in the opposite
    // side. This concerns only pictures made in code; those from files repeat.
    bool repeat = name != "soft" && name.compare(0, 3, "fx/") != 0;
    id = upload(picture.size, picture.size, picture.rgba.data(), repeat);
  }
  // Fallbacks are cached too, so a missing name costs one disk search and one log line.
  textures_.emplace(name, id);
  return id;
}

}  // namespace frontend
