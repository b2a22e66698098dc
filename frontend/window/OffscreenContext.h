#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace frontend {

/// An OpenGL 3.3 core context without a window (EGL; Mesa's software renderer when there is
/// no display or GPU) with a framebuffer object of a fixed size to draw into. Tests, the
/// benchmarks and headless screenshots draw through it.
class OffscreenContext {
 public:
  /// A current context with its framebuffer bound and the viewport set; nullptr with a
  /// reason when no context can be made.
  static std::unique_ptr<OffscreenContext> create(int width, int height, std::string* why);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  /// The framebuffer object's name (GL_FRAMEBUFFER).
  unsigned framebuffer() const { return framebuffer_; }
  /// The renderer's name as the driver gives it ("llvmpipe ...").
  std::string renderer() const;

  /// Makes the context current and binds its framebuffer and viewport.
  bool makeCurrent();
  /// Binds the framebuffer for reading, its drawing finished.
  void bindForReading();
  /// Reads the framebuffer as RGBA bytes, the top row first.
  std::vector<std::uint8_t> readPixels();

 private:
  OffscreenContext() = default;
  struct Egl;
  std::unique_ptr<Egl> egl_;
  int width_ = 0, height_ = 0;
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

}  // namespace frontend
