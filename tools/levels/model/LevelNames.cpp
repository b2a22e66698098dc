/*
 * Builds a level object's name from zero-based indices: mode 0, entry 4 gives Ramps05.
 */
#include "tools/levels/model/LevelNames.h"

#include <cstdio>

namespace levels {

std::string levelName(int mode, int entry) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%02d", kModeNames.at(static_cast<std::size_t>(mode)),
                entry + 1);
  return buffer;
}

}  // namespace levels
