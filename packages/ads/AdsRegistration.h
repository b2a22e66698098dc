#pragma once

namespace engine::ads {

/// Names every component type of the ad-mediation stand-in, so scene files can use them.
void registerTypes();

}  // namespace engine::ads
