#pragma once

namespace engine::vehicles {

/// Registers the car package's component types, so scene files can name them, and fills
/// the console's car command slots (idempotent).
void registerTypes();

}  // namespace engine::vehicles
