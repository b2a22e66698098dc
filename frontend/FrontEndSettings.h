#pragma once

// The front end's own settings in the game's store. Every key starts with "frontend." so it
// can never clash with the game's keys, which are plain words.

namespace frontend::settings {

/// Master volume, float 0..1.
inline constexpr const char* kVolume = "frontend.volume";
/// Drawing quality, int: 0 low, 1 medium, 2 high.
inline constexpr const char* kQuality = "frontend.quality";
/// Full screen, int 0/1.
inline constexpr const char* kFullscreen = "frontend.fullscreen";
/// Wait for the display's refresh before showing a frame, int 0/1.
inline constexpr const char* kVsync = "frontend.vsync";
/// Window size in pixels when not full screen, int.
inline constexpr const char* kWindowWidth = "frontend.window_width";
inline constexpr const char* kWindowHeight = "frontend.window_height";

inline constexpr float kDefaultVolume = 1.0f;
inline constexpr int kQualityLow = 0, kQualityMedium = 1, kQualityHigh = 2;
inline constexpr int kDefaultQuality = kQualityHigh;
inline constexpr int kDefaultWindowWidth = 1280, kDefaultWindowHeight = 720;

}  // namespace frontend::settings
