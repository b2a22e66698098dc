#pragma once

#include "game/flow/LevelRow.h"

namespace level_tables {

/// Death (mode 2): level object entry, finish, finish yaw. Boundary and sky stay as the
/// scene has them.
inline constexpr LevelRow kDeathLevels[] = {
    {0, place(397, 17, 553), 90.65715f, kept, kKeepSky},
    {1, place(-506, 42.8f, -177), -1.301819f, kept, kKeepSky},
    {2, place(748, 30, -9.7f), 180, kept, kKeepSky},
    {3, place(1072.2f, 44.9f, 11.9f), 180, kept, kKeepSky},
    {4, place(838, 16.3f, 24.5f), 180, kept, kKeepSky},
    {5, place(1470, -303, 75), 179.8677f, kept, kKeepSky},
};

}  // namespace level_tables
