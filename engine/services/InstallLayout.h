#pragma once

#include <filesystem>

namespace engine {

/// Where an installed copy of the game keeps its packaged data: the build sets the path
/// from the executables' folder (bin/) to it (share/skyway), so the game and its level
/// tool, wherever the prefix is, find the files installed beside them.
class InstallLayout {
 public:
  /// The installed packaged data folder of the running executable, when it exists; empty
  /// otherwise (a build tree, or a copy of the binary on its own).
  static std::filesystem::path installedPackagedDir();
  /// The path from the executables' folder to the packaged data, as the build set it
  /// (`../share/skyway` for the usual layout).
  static std::filesystem::path dataFromBin();
  /// The same, for an executable at `exe` (the running one's path comes from /proc).
  static std::filesystem::path packagedDirBeside(const std::filesystem::path& exe);
};

}  // namespace engine
