#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace levels {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

/// A picture being drawn: RGB pixels, y down, with thick lines, discs, boxes and small
/// block letters, written out as a PNG.
class DrawCanvas {
 public:
  DrawCanvas(int width, int height, Rgb background);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb pixel(int x, int y) const;

  /// The pixels from (x0, y0) up to but not including (x1, y1), clipped to the picture.
  void fillRect(int x0, int y0, int x1, int y1, Rgb colour);
  void disc(double x, double y, double radius, Rgb colour);
  /// A line `thickness` pixels wide with round ends.
  void line(double x0, double y0, double x1, double y1, double thickness, Rgb colour);
  /// Text in the block letters of stb_easy_font, its top left at (x, y), each letter
  /// pixel `scale` pixels big.
  void text(int x, int y, const std::string& words, Rgb colour, int scale = 1);
  /// Copies another picture in with its top left at (x, y).
  void paste(const DrawCanvas& other, int x, int y);

  bool writePng(const std::filesystem::path& file, std::string* why) const;

 private:
  void put(int x, int y, Rgb colour);
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace levels
