#pragma once

#include "packages/vehicles/CarInput.h"

namespace engine::vehicles {

/// The player's wish this frame: keyboard (up/w gas, down/s brake and reverse, left/right
/// and a/d steer through the "Horizontal" and "Vertical" axes, space handbrake) together
/// with the on-screen driving buttons that are held. In a scene with on-screen driving
/// controls the keys and axes count only while those controls are shown; a scene without
/// any drives from the keys alone.
CarInput readPlayerInput();

}  // namespace engine::vehicles
