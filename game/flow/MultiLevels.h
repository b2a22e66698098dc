#pragma once

#include "game/flow/LevelRow.h"

namespace level_tables {

/// Multi (mode 4): level object entry, finish, finish yaw, boundary, sky.
inline constexpr LevelRow kMultiLevels[] = {
    {0, place(908, -118, 28), 180, place(903.65f, -216, 4.4305f), 1},
    {1, place(895, -122, 5), 180, place(903.65f, -226, 4.4305f), 1},
    {2, place(895, -122, 5), 180, place(903.65f, -226, 4.4305f), kKeepSky},
    {3, kept, 0, place(903.65f, -226, 4.4305f), kKeepSky},
    {4, place(895, -122, 5), 180, kept, kKeepSky},
    {5, kept, 0, place(903.65f, -226, 4.4305f), kKeepSky},
    {6, kept, 0, place(903.65f, -226, 4.4305f), kKeepSky},
    {7, place(895, -122, 5), 180, place(903.65f, -226, 4.4305f), kKeepSky},
    {8, place(895, -122, 5), 180, place(903.65f, -226, 4.4305f), kKeepSky},
    {9, place(895, -122, 5), 180, place(903.65f, -226, 4.4305f), kKeepSky},
    {10, kept, 0, place(903.65f, -226, 4.4305f), kKeepSky},
    {11, place(895, -122, 5), 180, place(903.65f, -226, 4.4305f), kKeepSky},
};

}  // namespace level_tables
