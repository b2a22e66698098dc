#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/ui/Text.h"
#include "packages/vehicles/RoutePath.h"

namespace engine::vehicles {
class CarAIDriver;
class CarController;
class CarRoute;
}  // namespace engine::vehicles

class FinishClock;

/// The readouts over the drive, beside the driving controls and hidden with them: the
/// clock from the start signal (the finish clock's time), the split against the level's best
/// run at a few marks along the route, the player car's speed, and in a race the player's
/// place among the cars by how far along the route each has come. It only reads the drive,
/// so a drive is the same to the step with or without it.
class DriveHud : public engine::Component {
  SKYWAY_COMPONENT_DECL(DriveHud)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in DriveHud.cpp.
  engine::Ref<FinishClock> clock;
  engine::Ref<engine::GameObject> finish;
  engine::Ref<engine::Text> clockText;
  engine::Ref<engine::Text> splitText;
  engine::Ref<engine::Text> speedText;
  engine::Ref<engine::Text> placeText;
  int marks = 3;
  float splitSeconds = 4;
  int raceMode = 4;
  float finishReach = 9;

  std::vector<float> splits;
  std::vector<float> bestSplits;
  float along = 0;
  int place = 0;
  int cars = 0;

  void start() override;
  void update() override;

  /// Writes this drive's split times as the level's best run's; the finish clock calls it
  /// when the drive sets a new best time, or finishes while the level has none kept.
  void keepSplits() const;

 private:
  engine::vehicles::CarController* playerCar();
  engine::vehicles::CarRoute* route();
  void trackPlayer(const engine::vehicles::RoutePath& path,
                   const engine::vehicles::CarController& car);
  void passMarks(const engine::vehicles::RoutePath& path);
  void showPlace(const engine::vehicles::RoutePath& path);

  engine::Ref<engine::vehicles::CarController> car_;
  engine::Ref<engine::vehicles::CarRoute> route_;
  engine::vehicles::RouteSpot spot_;
  bool located_ = false;
  float shownAt_ = -1;
  int mode_ = 0, level_ = 0;
  std::vector<engine::Ref<engine::vehicles::CarAIDriver>> riders_;
  bool ridersFound_ = false;
  // The clock's time when each rival was first seen at the finish.
  std::vector<std::pair<const engine::vehicles::CarAIDriver*, float>> arrived_;
};
