/*
 * Draws into a block of RGB bytes held in memory, row by row from the top, and writes it out as a
 * PNG. Lines are built from discs and letters from filled boxes, and every shape ends in put,
 * which drops pixels outside the picture, so callers may draw partly or wholly off it. Shapes
 * simply overwrite what is there, so the order of calls decides what ends up on top.
 */
#include "tools/levels/DrawCanvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

namespace levels {

// A size below 1 becomes 1, so there is always a pixel to store. The product is taken in size_t,
// as a large picture's byte count may not fit an int.
DrawCanvas::DrawCanvas(int width, int height, Rgb background)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
  fillRect(0, 0, width_, height_, background);
}

// Outside the picture this gives black, the default Rgb.
Rgb DrawCanvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

void DrawCanvas::put(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
}

void DrawCanvas::fillRect(int x0, int y0, int x1, int y1, Rgb colour) {
  // The far edges clamp to the full width and height because they are exclusive. Corners given in
  // reverse order draw nothing.
  x0 = std::clamp(x0, 0, width_);
  x1 = std::clamp(x1, 0, width_);
  y0 = std::clamp(y0, 0, height_);
  y1 = std::clamp(y1, 0, height_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) put(x, y, colour);
}

void DrawCanvas::disc(double x, double y, double radius, Rgb colour) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return;
  radius = std::max(radius, 0.5);
  // Off the canvas is decided in doubles: a point far away does not fit an int.
  if (x + radius < 0 || y + radius < 0 || x - radius >= width_ || y - radius >= height_) return;
  // Keeps the bounds within int range before the casts, even for a huge radius.
  auto onCanvas = [](double v, int size) { return std::clamp(v, -1.0, static_cast<double>(size)); };
  int x0 = static_cast<int>(std::floor(onCanvas(x - radius, width_)));
  int x1 = static_cast<int>(std::ceil(onCanvas(x + radius, width_)));
  int y0 = static_cast<int>(std::floor(onCanvas(y - radius, height_)));
  int y1 = static_cast<int>(std::ceil(onCanvas(y + radius, height_)));
  double r2 = radius * radius;
  for (int py = std::max(y0, 0); py <= std::min(y1, height_ - 1); ++py)
    for (int px = std::max(x0, 0); px <= std::min(x1, width_ - 1); ++px) {
      // Distance is measured to the pixel's centre: radius 0.5 at (10.5, 10.5) sets only pixel
      // (10, 10).
      double dx = px + 0.5 - x, dy = py + 0.5 - y;
      if (dx * dx + dy * dy <= r2) put(px, py, colour);
    }
}

void DrawCanvas::line(double x0, double y0, double x1, double y1, double thickness, Rgb colour) {
  double length = std::hypot(x1 - x0, y1 - y0);
  if (!std::isfinite(length)) return;
  // Discs half a pixel apart: thick lines with round joins, cheap enough for track maps.
  // Cut to the part over the canvas (Liang-Barsky), so a far-off or endless line costs no
  // more than one across it.
  double margin = thickness + 1, t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
  // Narrows t0 to t1 to where p * t <= q. A negative p means the line is entering, which raises
  // t0; a positive one lowers t1. With width 100 and margin 3, a line from x -1000 to 1000 keeps t
  // 0.4985 to 0.5515, that is x -3 to 103.
  auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!clip(-dx, x0 + margin) || !clip(dx, width_ + margin - x0) || !clip(-dy, y0 + margin) ||
      !clip(dy, height_ + margin - y0))
    return;
  // The new start waits in sx and sy because the new end is still worked out from the old one.
  double sx = x0 + dx * t0, sy = y0 + dy * t0;
  x1 = x0 + dx * t1;
  y1 = y0 + dy * t1;
  x0 = sx;
  y0 = sy;
  length = std::hypot(x1 - x0, y1 - y0);
  // At least one step, so a line of no length does not divide by zero below.
  int steps = std::max(1, static_cast<int>(std::ceil(length * 2)));
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2, colour);
  }
}

void DrawCanvas::text(int x, int y, const std::string& words, Rgb colour, int scale) {
  // stb_easy_font lays the letters out as quads of 4 vertices, 16 bytes each.
  static char buffer[64000];
  std::string copy = words;
  int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer, sizeof buffer);
  for (int q = 0; q < quads; ++q) {
    // Vertices hold x, y, z and a colour, so floats 0 and 1 are the top left corner and 8 and 9,
    // in the third vertex, the opposite one.
    const float* v = reinterpret_cast<const float*>(buffer + q * 64);
    float qx0 = v[0], qy0 = v[1], qx1 = v[8], qy1 = v[9];
    fillRect(x + static_cast<int>(qx0 * scale), y + static_cast<int>(qy0 * scale),
             x + static_cast<int>(qx1 * scale), y + static_cast<int>(qy1 * scale), colour);
  }
}

void DrawCanvas::paste(const DrawCanvas& other, int x, int y) {
  for (int py = 0; py < other.height_; ++py)
    for (int px = 0; px < other.width_; ++px) put(x + px, y + py, other.pixel(px, py));
}

bool DrawCanvas::writePng(const std::filesystem::path& file, std::string* why) const {
  // The last argument is the bytes per row; rows have no padding. On failure why is written to, so
  // it must not be null.
  if (!stbi_write_png(file.string().c_str(), width_, height_, 3, pixels_.data(), width_ * 3)) {
    *why = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace levels
