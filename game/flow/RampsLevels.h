#pragma once

#include "game/flow/LevelRow.h"

namespace level_tables {

/// Ramps (mode 0): level object entry, finish, finish yaw, boundary, sky. Level 20 replays
/// level 5's track and finish, so entry 20 is never used.
inline constexpr LevelRow kRampsLevels[] = {
    {0, place(722, -34, 1078), 88.80768f, kept, kKeepSky},
    {1, place(951, 11.2f, -301), 175.6932f, kept, kKeepSky},
    {2, kept, 0, kept, 2},
    {3, kept, 0, kept, 2},
    {4, kept, 0, kept, 2},
    {5, place(1036, 67, 30), 180, kept, kKeepSky},
    {6, place(1165, -28, 28.6f), 180, kept, kKeepSky},
    {7, place(1316, 6, 21), 180, kept, kKeepSky},
    {8, place(2293, -15, -612), 270, kept, kKeepSky},
    {9, place(2850, -45, 19), 180, kept, kKeepSky},
    {10, place(2944, -213, 202.5f), 180, kept, kKeepSky},
    {11, place(2100, -355, 82), 180, kept, kKeepSky},
    {12, place(4782, -339, 181), 180, kept, kKeepSky},
    {13, place(489, -19, -1632), 270, kept, kKeepSky},
    {14, place(1490, -8, 120), 180, kept, kKeepSky},
    {15, place(2293, -15, -612), 270, kept, kKeepSky},
    {16, place(4782, -339, 181), 180, kept, kKeepSky},
    {17, place(1316, 6, 21), 180, kept, kKeepSky},
    {18, place(1500, -8, 120), 180, kept, kKeepSky},
    {19, place(1596, -42, 32), 180, kept, kKeepSky},
    {5, place(1036, 67, 30), 180, kept, kKeepSky},
    {21, place(375.2f, -342, -1729.3f), -98.39221f, place(247, -615, -768), kKeepSky},
    {22, place(745.2f, -10.2f, 52.4f), 180, kept, kKeepSky},
    {23, kept, 0, kept, 2},
    {24, kept, 0, kept, 2},
};

}  // namespace level_tables
