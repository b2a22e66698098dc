#pragma once

#include <string>

/// The keys of the player's saved data that more than one place reads or writes. The names
/// are the saved format itself: a save from an older build is read through them.
namespace store_keys {

/// The chosen mode, in the order of the level tables (0 Ramps .. 4 Multi).
inline constexpr const char* kMode = "mode";
/// The chosen level of that mode from 0; a finish steps it on to the next one.
inline constexpr const char* kLevelNumber = "level_number";
/// The coin balance.
inline constexpr const char* kCoins = "cashin";
/// The car model in use, an index into the gameplay scene's models.
inline constexpr const char* kModel = "MNum";

/// "car1" to "car26": 1 once the model for sale has been bought.
inline std::string ownershipKey(int model) {
  return "car" + std::to_string(model);
}

}  // namespace store_keys
