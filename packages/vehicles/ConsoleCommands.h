#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::vehicles {

/// `autopilot on|off`: a computer driver takes the player's car (the active car tagged
/// "Player" whose controller has control) along the level's route, or gives it back.
bool setAutopilot(World& world, bool on, std::string* why);

/// `place`: puts the object (with its rigid body, at rest) at a world position (m) and, when
/// given, a yaw (degrees); its computer driver then finds its place on the route afresh.
bool placeObject(GameObject& object, Vector3 position, std::optional<float> yaw, std::string* why);
/// The console's `turn`: the object (and its rigid body, at rest) to these world Euler
/// angles, degrees, where it stands.
bool turnObject(GameObject& object, Vector3 euler, std::string* why);

/// Fills the console's car command slots (idempotent).
void installConsoleCommands();

}  // namespace engine::vehicles
