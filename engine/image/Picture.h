#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// A decoded picture: rows from the top, four bytes (red, green, blue, alpha) per pixel.
class Picture {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  bool empty() const { return rgba_.empty(); }
  /// Hands the pixels over (a full-screen picture is megabytes), leaving the picture empty.
  std::vector<std::uint8_t> takeRgba() {
    width_ = height_ = 0;
    return std::move(rgba_);
  }

  /// Decodes PNG or JPEG bytes (told apart by their content, not by a file name). Pictures
  /// wider or taller than `maxSide` pixels are refused before any pixel is decoded; 0
  /// takes the "pictureMaxSide" app setting. False with a reason when the bytes do not
  /// decode; `out` is then left empty.
  static bool decode(const std::string& bytes, Picture* out, std::string* why, int maxSide = 0);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace engine
