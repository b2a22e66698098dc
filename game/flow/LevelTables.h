#pragma once

#include <array>
#include <span>

#include "game/flow/DeathLevels.h"
#include "game/flow/GalaxyLevels.h"
#include "game/flow/ImpossibleLevels.h"
#include "game/flow/LevelRow.h"
#include "game/flow/MultiLevels.h"
#include "game/flow/RampsLevels.h"

namespace level_tables {

/// The five track modes in the order of the stored "mode" value; the level files and their
/// objects are named after them ("Ramps01").
inline constexpr std::array<const char*, 5> kModeNames{"Ramps", "Impossible", "Death", "Galaxy",
                                                       "Multi"};

/// The rows of a mode's table, or none for a mode the game does not have.
inline std::span<const LevelRow> rowsOf(int mode) {
  switch (mode) {
    case 0:
      return kRampsLevels;
    case 1:
      return kImpossibleLevels;
    case 2:
      return kDeathLevels;
    case 3:
      return kGalaxyLevels;
    case 4:
      return kMultiLevels;
    default:
      return {};
  }
}

}  // namespace level_tables
