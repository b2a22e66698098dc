#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/levels/ProveRunner.h"

namespace levels {

/// Writes the free car's finishing times as the par of each level into the level
/// descriptions under `root`/assets/levels/src/, so that `build` carries them into the level
/// files. Drives of other models, fails, and rows that play another level's object are left
/// out. False with the reason when a description cannot be read or written.
bool writeParTimes(const std::filesystem::path& root, const std::vector<ProveResult>& results,
                   std::string* why);

}  // namespace levels
