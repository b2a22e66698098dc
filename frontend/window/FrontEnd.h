#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"
#include "frontend/FrontEndOptions.h"
#include "frontend/window/FrameStats.h"

namespace engine {
class World;
}

namespace frontend {

/// The desktop front end: a window (or, headless, an off-screen context) with the 3D view,
/// the UI and the sound, and the keyboard, mouse and gamepad fed into the engine's input.
/// It joins the world's frame as one system; the engine never needs it.
class FrontEnd : public engine::WorldSystem {
 public:
  ~FrontEnd() override;

  /// Opens the window and joins the world's frame; nullptr with a one-line reason that
  /// names the fix.
  static std::unique_ptr<FrontEnd> openWindow(engine::World& world, const FrontEndOptions& options,
                                              std::string* why);
  /// An off-screen context for headless screenshots (no window, no sound, not joined to the
  /// frame: it draws only when asked); nullptr with a reason.
  static std::unique_ptr<FrontEnd> openOffscreen(engine::World& world,
                                                 const FrontEndOptions& options, std::string* why);

  /// Draws the current frame (the 3D view and the UI) into the window's back buffer or the
  /// off-screen target without showing it: the work of each shown frame before its swap.
  void drawFrame();
  /// Draws the current frame as the window shows it (the frame-rate overlay and a toast
  /// included; F12's pictures leave them out) and writes it as a PNG.
  bool screenshot(const std::filesystem::path& file, std::string* why);
  /// The window was closed.
  bool closeRequested() const;
  /// Frames per second the real-time loop should keep to: the frame cap; else, while the
  /// swap waits for the display (vsync), twice the display's refresh rate, so the display
  /// paces the frames and the loop's own wait only stops a spin when it does not; else the
  /// display's refresh rate (60 when the display does not say).
  int frameRate() const;

  /// The last whole frame shown in the window, split between the game and the driver (the
  /// split only with `measureFrames` or the overlay on; `frameMs` is the wall time from its
  /// start to the end of its swap).
  FrameTimes lastFrameTimes() const;

  void beginFrame(double realSeconds) override;
  void present() override;

 private:
  FrontEnd(engine::World& world, const FrontEndOptions& options);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace frontend
