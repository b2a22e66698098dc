#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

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
};

/// The game's version as --version prints it.
const char* gameVersion();

/// Reads the command line into `options`. Returns nullopt to go on, or the exit status
/// to end with at once: 0 after --help or --version, 2 after a bad option (the usage is
/// then printed on standard error).
std::optional<int> parseLaunchOptions(int argc, char** argv, LaunchOptions& options);

}  // namespace app
