#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

/// The benchmark's level when none is named: a level of middle length and build.
inline constexpr const char* kDefaultBenchmarkLevel = "Death03";

/// What the command line asked for.
struct LaunchOptions {
  /// No window and no sound device.
  bool headless = false;
  /// The automation script ("-" is standard input); empty when none.
  std::string script;
  /// The persistent data folder; empty: the user's usual one.
  std::filesystem::path dataDir;
  /// The packaged (read-only) data folder; empty: the one installed with the game.
  std::filesystem::path packagedDir;
  /// The first scene, by name or build index.
  std::string scene = "0";
  /// Seed of every random draw; none: taken from the clock.
  std::optional<std::uint64_t> seed;

  // The window; what is not given comes from the settings the player chose last time.
  /// Window size in pixels.
  std::optional<int> width, height;
  /// Full screen at the display's own size.
  std::optional<bool> fullscreen;
  /// Wait for the display's refresh before showing a frame.
  std::optional<bool> vsync;
  /// Frames per second at most; 0 follows the display's refresh rate.
  int fpsCap = 0;
  /// No sound device is opened.
  bool mute = false;
  /// The frame-rate overlay is on from the start.
  bool showFps = false;

  /// Drive one level on the autopilot and print the frame times, then end.
  bool benchmark = false;
  /// The level the benchmark drives, as the level tool names levels ("Death03").
  std::string benchmarkLevel = kDefaultBenchmarkLevel;
  /// The benchmark's figures as JSON instead of text.
  bool json = false;
};

/// The game's version as --version prints it.
const char* gameVersion();

/// Reads the command line into `options`. Returns nullopt to go on, or the exit status
/// to end with at once: 0 after --help or --version, 2 after a bad option (the usage is
/// then printed on standard error).
std::optional<int> parseLaunchOptions(int argc, char** argv, LaunchOptions& options);

}  // namespace app
