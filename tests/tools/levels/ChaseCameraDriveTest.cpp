// The chase camera through whole drives: the autopilot drives a level at the window's frame
// rate while the player's car is measured on the main camera's picture every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tags.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/ui/RectTransform.h"
#include "game/outcomes/DestinationPoint.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/ChaseCamera.h"
#include "support/ProcessState.h"
#include "support/ScreenFraming.h"
#include "tools/levels/ProveRunner.h"

namespace levels {
namespace {

using engine::vehicles::CarController;
using engine::vehicles::ChaseCamera;

struct Framed {
  bool finished = false;
  float viewHeight = 0;  // the logical screen's height the drive was framed on
  test::FramingRecord record;
};

/// A straight: all four wheels on a level road, the car hardly turning. What the car does
/// in the air, on a ramp or in a loop is held to the out-of-view rule only.
bool onAStraight(const CarController& car) {
  const engine::Transform& t = car.transform();
  const auto* body = car.getComponent<engine::Rigidbody>();
  const bool wheels = car.groundedFrontLeft && car.groundedFrontRight && car.groundedRearLeft &&
                      car.groundedRearRight;
  return wheels && t.up().y > 0.99f && std::abs(t.forward().y) < 0.05f && body &&
         std::abs(body->angularVelocity().y) < 0.15f;
}

CarController* playerCar(engine::World& world) {
  for (engine::Component* c : world.findComponents(CarController::staticType(), true))
    if (c->gameObject().compareTag(engine::tags::kPlayer)) return static_cast<CarController*>(c);
  return nullptr;
}

/// Drives the level to its end at 60 frames a second on a screen of that shape.
Framed driveAndFrame(const LevelId& level, int screenWidth, int screenHeight) {
  test::resetProcessState();
  engine::Log::setEchoToStandardError(false);
  ProveSettings settings;
  settings.packagedDir = SKYWAY_ASSETS;
  DriveFolder folder;
  ProveRunner runner(settings, folder.path());
  // Watched, as a window's world is: the chase camera frames only a world someone sees.
  engine::World world;
  engine::PhysicsSystem physics(world);
  Framed out;
  std::string why;
  if (!runner.start(world, level, &why)) {
    ADD_FAILURE() << level.name() << ": " << why;
    return out;
  }
  engine::Screen::fitWindow(screenWidth, screenHeight);
  out.viewHeight = static_cast<float>(engine::Screen::height());
  auto* finish = static_cast<DestinationPoint*>(
      world.findComponent(DestinationPoint::staticType(), /*activeOnly=*/true));
  engine::GameObject* cameraObject = world.findObject(ChaseCamera::kObjectName, false);
  ChaseCamera* camera = cameraObject ? cameraObject->getComponent<ChaseCamera>() : nullptr;
  CarController* car = playerCar(world);
  if (!finish || !finish->finalCam || !camera || !car) {
    ADD_FAILURE() << level.name() << ": no finish, chase camera or player's car";
    return out;
  }
  const double start = world.scaledTime();
  while (world.scaledTime() - start < settings.limitSeconds) {
    world.runFrame(1.0 / 60);
    if (finish->finalCam->activeSelf()) {
      out.finished = true;
      break;
    }
    // The stunt zones hand the view to their own camera; the chase camera is judged while
    // it is the one that moves the view.
    if (!camera->isActiveAndEnabled()) {
      out.record.unseen = 0;
      continue;
    }
    world.bringVisualsUpToDate();
    const engine::Vector3 at = car->transform().position();
    char where[128];
    std::snprintf(where, sizeof where, "%.1f s at %.0f %.0f %.0f", world.scaledTime() - start, at.x,
                  at.y, at.z);
    out.record.frame(car->gameObject(), onAStraight(*car), where);
  }
  engine::Screen::fitWindow(1280, 720);
  return out;
}

struct FramingCase {
  LevelId level;
  int width, height;
};

// The player's car is readable on every straight (at least a tenth of the picture's height,
// 72 of 720 pixels) and never lost for more than 5 frames, loops and lifts included, in a
// level of each kind of track and on a portrait phone's screen as on a landscape one.
TEST(ChaseCameraDrive, KeepsThePlayersCarReadableThroughWholeDrives) {
  const FramingCase cases[] = {
      {{0, 4}, 1280, 720},  // Ramps05: jumps over gaps
      {{1, 7}, 1280, 720},  // Impossible08: the loop
      {{3, 1}, 1280, 720},  // Galaxy02
      {{1, 7}, 720, 1280},  // the loop on a portrait screen
      {{0, 4}, 720, 1280},
  };
  for (const FramingCase& c : cases) {
    SCOPED_TRACE(c.level.name() + " at " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    const Framed f = driveAndFrame(c.level, c.width, c.height);
    EXPECT_TRUE(f.finished);
    // Enough straight road measured that the rule means something.
    EXPECT_GT(f.record.framesCounted, 600);
    EXPECT_GE(f.record.leastHeight, 0.1f * f.viewHeight) << "at " << f.record.leastWhere;
    EXPECT_LE(f.record.longestUnseen, 5) << "up to " << f.record.unseenWhere;
  }
}

}  // namespace
}  // namespace levels
