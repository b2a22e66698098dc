#pragma once

namespace game {

/// Registers the game's component types, so scene files can name them, and hooks the game
/// to the car package's events (idempotent).
void registerTypes();

}  // namespace game
