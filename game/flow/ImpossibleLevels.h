#pragma once

#include "game/flow/LevelRow.h"

namespace level_tables {

/// Impossible (mode 1): level object entry, finish, finish yaw, boundary, sky. Level 15
/// replays level 5's track, finish and boundary, so entry 15 is never used.
inline constexpr LevelRow kImpossibleLevels[] = {
    {0, place(1440, 58, 33), 180, kept, kKeepSky},
    {1, place(1165, -5, 780), 82.99197f, kept, kKeepSky},
    {2, kept, 0, place(-296, -145, 0), 2},
    {3, kept, 0, place(-296, -145, 0), 2},
    {4, kept, 0, place(-296, -145, 0), 2},
    {5, place(-371.2f, -56.6f, -4.8f), -0.8476914f, place(-296, -145, 0), kKeepSky},
    {6, place(825, 19, 832), 90, kept, kKeepSky},
    {7, place(2360, 72, 288), 180, kept, kKeepSky},
    {8, place(2338, 62, -27), 180, kept, kKeepSky},
    {9, place(2847, -17, -6.6f), 180, kept, kKeepSky},
    {10, place(1156, 72, 36), 180, kept, kKeepSky},
    {11, place(1442, 0, 45), 180, kept, kKeepSky},
    {12, place(1381, 58.4f, 42), 180, kept, kKeepSky},
    {13, place(2360, 72, 288), 180, kept, kKeepSky},
    {14, place(1214, 62, 37), 180, kept, kKeepSky},
    {5, place(-371.2f, -56.6f, -4.8f), -0.8476914f, place(-296, -145, 0), kKeepSky},
    {16, place(375.2f, -342, -1729.3f), -98.39221f, place(247, -615, -768), kKeepSky},
    {17, place(865, -4.6f, 32), 180, kept, kKeepSky},
    {18, kept, 0, place(-296, -145, 0), 2},
    {19, kept, 0, place(-296, -145, 0), 2},
};

}  // namespace level_tables
