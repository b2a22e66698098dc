/*
 * Lets the console hand the player's car to a computer driver, and move or turn scene objects.
 * installConsoleCommands puts these functions into the global console slots, which is how console
 * input reaches them. Switching the autopilot on picks a car, then its route, then reuses or adds
 * a driver on that car. Where a step can fail, the function returns false and leaves the reason in
 * `why`.
 */
#include "packages/vehicles/ConsoleCommands.h"

#include "engine/console/ConsoleExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/core/World.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/SolidBounds.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarFigures.h"
#include "packages/vehicles/CarRoute.h"
#include "packages/vehicles/RouteReset.h"

namespace engine::vehicles {

namespace {

/// The car the player drives now: active, tagged "Player", with control granted; failing
/// that, any active car tagged "Player".
CarController* playerCar(World& world) {
  CarController* fallback = nullptr;
  for (Component* c : world.findComponents(CarController::staticType(), /*activeOnly=*/true)) {
    auto* car = static_cast<CarController*>(c);
    if (!car->gameObject().compareTag(engine::tags::kPlayer)) continue;
    if (car->canControl) return car;
    // Only the first tagged car without control is kept, so the fallback depends on the order
    // findComponents returns.
    if (!fallback) fallback = car;
  }
  return fallback;
}

// Returns false so a caller can report and leave in one statement; `why` may be null.
bool fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

}  // namespace

bool setAutopilot(World& world, bool on, std::string* why) {
  if (!on) {
    for (Component* c : world.findComponents(CarAIDriver::staticType())) {
      auto* driver = static_cast<CarAIDriver*>(c);
      // Drivers without the autopilot flag are left running.
      if (driver->autopilot) driver->setEnabled(false);
    }
    return true;
  }
  // Car and route are both looked up before a driver is added or changed.
  CarController* car = playerCar(world);
  if (!car) return fail(why, "no player car in the scene");
  CarRoute* route = routeFor(*car);
  if (!route) return fail(why, "no route in the scene");
  auto* driver = car->getComponent<CarAIDriver>();
  if (!driver) {
    driver = car->gameObject().addComponent<CarAIDriver>();
    // A driver added here stays disabled until its flag, figures and route are set, so it is
    // enabled only with a route to follow.
    driver->setEnabled(false);
  }
  driver->autopilot = true;
  // A faster, grippier car lets the autopilot ask more of it where the road allows.
  if (auto* figures = car->getComponent<CarFigures>()) figures->applyTo(*driver);
  driver->route = Ref<CarRoute>::fromRaw(route);
  driver->setEnabled(true);
  return true;
}

bool placeObject(GameObject& object, Vector3 position, std::optional<float> yaw, std::string*) {
  // A given yaw also zeroes pitch and roll; without one the whole present rotation is kept.
  Quaternion rotation = yaw ? Quaternion::euler(0, *yaw, 0) : object.transform().rotation();
  auto* body = object.getComponent<Rigidbody>();
  if (body && body->isActiveAndEnabled()) {
    body->teleport(position, rotation, /*resetVelocity=*/true);
  } else {
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
  }
  // Comes after the move, because the driver has to look for its place from the new position.
  if (auto* driver = object.getComponent<CarAIDriver>()) driver->relocate();
  return true;
}

bool turnObject(GameObject& object, Vector3 euler, std::string*) {
  const Quaternion rotation = Quaternion::euler(euler.x, euler.y, euler.z);
  auto* body = object.getComponent<Rigidbody>();
  if (body && body->isActiveAndEnabled())
    body->teleport(object.transform().position(), rotation, /*resetVelocity=*/true);
  else
    object.transform().setRotation(rotation);
  return true;
}

void installConsoleCommands() {
  ConsoleExtensions& slots = ConsoleExtensions::global();
  // The world is looked up when the command runs, not at installation, so the slot stays usable
  // after the world changes.
  slots.autopilot = [](bool on, std::string* why) {
    World* world = World::currentOrNull();
    return world ? setAutopilot(*world, on, why) : fail(why, "no world");
  };
  slots.place = placeObject;
  slots.turn = turnObject;
  slots.bounds = [](const GameObject& object) { return solidBounds(object); };
}

}  // namespace engine::vehicles
