#pragma once

namespace engine::physics {

/// Registers the physics components (rigid bodies, colliders, wheels), so scene files can
/// name them (idempotent).
void registerTypes();

}  // namespace engine::physics
