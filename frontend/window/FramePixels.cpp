#include "frontend/window/FramePixels.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace frontend {

std::vector<std::uint8_t> readFramePixels(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  std::vector<std::uint8_t> swap(row);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = pixels.data() + row * static_cast<std::size_t>(top);
    std::uint8_t* b = pixels.data() + row * static_cast<std::size_t>(bottom);
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return pixels;
}

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string* why) {
  const std::size_t expected = static_cast<std::size_t>(width > 0 ? width : 0) *
                               static_cast<std::size_t>(height > 0 ? height : 0) * 4;
  if (expected == 0 || rgba.size() != expected) {
    if (why) *why = "no picture to write";
    return false;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    if (why) *why = "cannot write " + file.string() + ": it is a folder";
    return false;
  }
  errno = 0;
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    const int error = errno;
    if (why)
      *why = "cannot write " + file.string() + ": " +
             (error ? std::strerror(error) : "the file could not be written");
    return false;
  }
  return true;
}

}  // namespace frontend
