#pragma once

namespace game {

/// Registers the game's component types, so scene files can name them, and hooks the game
/// to the car package's events (idempotent).
void registerTypes();

/// What a program that runs the game's scenes calls first: every module's registration
/// (engine core, scene components, physics, the car package, promo, then the game).
void registerEveryModule();

}  // namespace game
