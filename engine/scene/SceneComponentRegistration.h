#pragma once

namespace engine {

/// Registers the scene components (UI, audio, animation, camera), so scene files can name
/// them (idempotent).
void registerSceneComponentTypes();

}  // namespace engine
