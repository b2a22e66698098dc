#include "engine/services/InstallLayout.h"

#include <system_error>

#ifndef SKYWAY_DATA_FROM_BIN
#error "SKYWAY_DATA_FROM_BIN (the path from bin/ to the installed data) comes from the build"
#endif

namespace engine {

std::filesystem::path InstallLayout::dataFromBin() {
  return SKYWAY_DATA_FROM_BIN;
}

std::filesystem::path InstallLayout::packagedDirBeside(const std::filesystem::path& exe) {
  std::error_code ec;
  std::filesystem::path dir = (exe.parent_path() / dataFromBin()).lexically_normal();
  // The scenes are what every run reads first; a folder without them is not our data.
  if (!std::filesystem::is_directory(dir / "scenes", ec)) return {};
  return dir;
}

std::filesystem::path InstallLayout::installedPackagedDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return packagedDirBeside(exe);
}

}  // namespace engine
