#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/DriveGates.h"
#include "packages/vehicles/RoutePath.h"

namespace engine {
class Button;
}

namespace engine::vehicles {
class CarController;
class CarRoute;
}  // namespace engine::vehicles

class FinishClock;

/// The drive's keys, beside the gameplay controller: pause and resume (Esc, P, the
/// controller's Start), restart (R, Back) and back on the road (Enter, Y). Each goes
/// through the controller's own operation, behind the same gate as its on-screen control.
/// A settings or help screen opened over a drive pauses it, and under the pause panel,
/// however it came up, game time stands still. A restart by key brings the next drive up
/// with the car already chosen, straight into the countdown.
class DriveKeys : public engine::Component {
  SKYWAY_COMPONENT_DECL(DriveKeys)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in DriveKeys.cpp.
  float resetPenalty = 2;
  float onRoadDistance = 10;
  float resetHeight = 1;
  int resets = 0;

  static bool chosenCarOnLoad;
  static bool replayWatched;

  void update() override;
  void onDestroy() override;

  /// The screen as the gates see it now.
  drive_gates::DriveScreen screen() const;
  /// Pause, as the pause button; false when its gate is shut.
  bool pause();
  /// Resume, as the pause panel's RESUME; false when its gate is shut.
  bool resume();
  /// Restart the level with the car in use; false when its gate is shut.
  bool restart();
  /// Put the player's car back at the last route point it reached, upright, facing along
  /// the route, and add `resetPenalty` to the clock; false when its gate is shut or there
  /// is no car or route.
  bool resetCar();

 private:
  engine::vehicles::CarController* playerCar() const;
  /// Follows the player's car along the route while it is on the road.
  void followRoute(engine::vehicles::CarController& car);
  void takeChosenCar();

  /// The level's clock and the player's route, found once and again only when gone: the
  /// keys are read every frame, and a search walks the whole scene.
  FinishClock* finishClock() const;
  engine::vehicles::CarRoute* routeOf(engine::vehicles::CarController& car);
  mutable engine::Ref<FinishClock> clock_;
  mutable engine::Ref<engine::Button> pauseButton_;
  engine::Ref<engine::vehicles::CarRoute> route_;
  engine::vehicles::RouteSpot reached_;
  bool located_ = false;
  bool firstFrame_ = true;
};
