#pragma once

#include "game/flow/LevelRow.h"

namespace level_tables {

/// Galaxy (mode 3): level object entry, finish, finish yaw, boundary; every level has the
/// space sky, entry 1.
inline constexpr LevelRow kGalaxyLevels[] = {
    {0, place(908, -118, 28), 180, place(903.65f, -216, 4.4305f), 1},
    {1, place(895, -122, 5), 180, place(903.65f, -226, 4.4305f), 1},
    {2, place(1257, -39, 11.9f), 180, place(903.65f, -226, 4.4305f), 1},
    {3, place(1099, -91.7f, 27), 180, place(903.65f, -226, 4.4305f), 1},
};

}  // namespace level_tables
