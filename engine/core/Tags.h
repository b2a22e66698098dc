#pragma once

/// The object tags the engine, the car package and the game all look for.
namespace engine::tags {

/// The car the player drives: the finish, the fail volumes, the pickups and the chase
/// camera find it by this tag.
inline constexpr const char* kPlayer = "Player";
/// The camera the game is seen through, and heard from: it goes before any other camera.
inline constexpr const char* kMainCamera = "MainCamera";

}  // namespace engine::tags
