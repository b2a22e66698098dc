#pragma once

#include <array>
#include <string>

namespace levels {

/// The five track modes in the order of the stored "mode" value.
inline constexpr std::array<const char*, 5> kModeNames{"Ramps", "Impossible", "Death", "Galaxy",
                                                       "Multi"};

/// A level object's name: the mode's name and its list entry from 1 ("Ramps01").
std::string levelName(int mode, int entry);

}  // namespace levels
