#pragma once

namespace engine::progress_keys {

/// Store key set to 1 the first time the player completes a level. Full-screen ads wait
/// for it, so a new player's first drive is never interrupted.
inline constexpr const char* kFirstLevelFinished = "firstLevelFinished";

}  // namespace engine::progress_keys
