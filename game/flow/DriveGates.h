#pragma once

/// When the drive's own keys (pause, restart, reset) may act. Each gate follows the
/// on-screen control that does the same thing, so the keyboard and the controller can do
/// nothing a finger on the screen could not.
namespace drive_gates {

/// What the gameplay scene shows now.
struct DriveScreen {
  /// The showroom is up: no car chosen yet.
  bool choosing = false;
  /// The pause button is on screen and can be pressed (the driving controls are up).
  bool pauseButton = false;
  /// The pause panel is up.
  bool paused = false;
  /// A hazard has failed the level (the fail panel is up or on its way).
  bool failed = false;
  /// The car has reached the finish.
  bool finished = false;
  /// A settings or help screen of the front end lies over the game.
  bool overlayOpen = false;
};

/// How the player's car moves now.
struct CarMotion {
  /// At least one wheel touches the ground.
  bool grounded = false;
  /// Vertical speed, m/s (negative falling).
  float verticalSpeed = 0;
};

/// Falling faster than this with no wheel on the ground is a fall, m/s.
inline constexpr float kFallSpeed = 2.0f;

/// Pause as the pause button does: only while it is there to be pressed.
bool canPause(const DriveScreen& screen);
/// Back to the drive as the pause panel's RESUME does; not while a screen of the front end
/// is over the panel (closing that screen comes first).
bool canResume(const DriveScreen& screen);
/// Restart the level: once a car is chosen, while driving, paused or failed; not after the
/// finish, whose panel replays the level its own way.
bool canRestart(const DriveScreen& screen);
/// The car is falling: in the air and going down.
bool isFalling(const CarMotion& car);
/// Put the car back on the road: only while it is being driven, and never during a fall
/// (the fall volume below has its say).
bool canReset(const DriveScreen& screen, const CarMotion& car);

}  // namespace drive_gates
