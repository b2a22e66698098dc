#pragma once

#include <filesystem>

namespace frontend {

/// How the player asked for the window and the sound on the command line.
struct FrontEndOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  /// Frames per second at most; 0 follows the display's refresh rate.
  int frameCap = 0;
  bool mute = false;
  /// The frame-rate overlay is on from the start (F3 toggles it).
  bool showFps = false;
  /// Each frame is split between the game's work and the driver's even with the overlay
  /// off (the benchmark reads it); it times every OpenGL call, some 40 ns each.
  bool measureFrames = false;
  /// A drive pauses when the window loses the focus; off for the benchmark, whose drive
  /// must not stop because the player looked at another window.
  bool pauseWhenAway = true;
  /// The game's packaged files (fonts, pictures, sounds).
  std::filesystem::path packagedDir;
};

}  // namespace frontend
