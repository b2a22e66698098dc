#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/OrientedBox.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

/// Console commands whose work belongs to later subsystems (the cars' autopilot, moving a
/// body with its physics, drawing a frame). A subsystem fills its slot once at start-up;
/// while a slot is empty the console answers "not available yet". Each slot returns false
/// with a reason when it cannot do the work.
struct ConsoleExtensions {
  /// `autopilot on|off`: the player's car drives itself along the level's route.
  std::function<bool(bool on, std::string* why)> autopilot;
  /// `place`: moves the object to a world position (metres) and, when given, a yaw
  /// (degrees), zeroing the velocities of its rigid body.
  std::function<bool(GameObject& object, Vector3 position, std::optional<float> yaw,
                     std::string* why)>
      place;
  /// `turn`: turns the object in place to world Euler angles (degrees, applied z, x, y as
  /// the engine's Euler angles are), zeroing the velocities of its rigid body.
  std::function<bool(GameObject& object, Vector3 euler, std::string* why)> turn;
  /// `onscreen`: what the object fills in world space (its solid volumes), to be framed by
  /// the main camera's view.
  std::function<std::vector<OrientedBox>(const GameObject& object)> bounds;
  /// `screenshot FILE`: draws the current frame and writes it as a PNG.
  std::function<bool(const std::filesystem::path& file, std::string* why)> screenshot;
  /// `push JSON`: hands a push message (JSON text) to the messaging package; it is
  /// delivered at the start of the next frame.
  std::function<bool(const std::string& json, std::string* why)> push;

  /// `replay save FILE` / `replay play FILE`: the game's replays (FILE under the data
  /// folder's replays/), and the playback's controls (`replay pause`, `replay speed 0.5`,
  /// ...) with their words; `said` is the line the console prints when it worked.
  std::function<bool(const std::string& verb, const std::string& argument, std::string* said,
                     std::string* why)>
      replay;

  /// The slots every console of the process uses.
  static ConsoleExtensions& global();
};

}  // namespace engine
