#pragma once

#include <string>

#include "game/flow/LevelTables.h"

namespace levels {

using level_tables::kModeNames;

/// A level object's name: the mode's name and its list entry from 1 ("Ramps01").
std::string levelName(int mode, int entry);

}  // namespace levels
