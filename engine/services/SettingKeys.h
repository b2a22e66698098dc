#pragma once

namespace engine::setting_keys {

/// Store key, int 0/1: 1 when the player has turned the ghost of the best run off. Written
/// by the front end's settings screen, read by the drive; never written means shown.
inline constexpr const char* kGhostsOff = "ghosts_off";

}  // namespace engine::setting_keys
