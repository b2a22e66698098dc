/*
 * Tests the bike's position at each physics step and asks the input hub for a full restart once it
 * is off the riding area. The limits are worked out once, in start(), from the ground's box
 * collider, and contains() compares against them from then on. If the ground box, bike or hub is
 * missing, no restart is asked for.
 */
#include "game/vehicles/bike/PlaygroundBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics_scene/Collider.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/HubLookup.h"
#include "game/vehicles/bike/controlHub.h"

using engine::Vector3;

void PlaygroundBounds::start() {
  hub_ = bike::findControlHub(ctrlHub_, "PlaygroundBounds");
  engine::GameObject* floor = ground.get();
  auto* box = floor ? floor->getComponent<engine::BoxCollider>() : nullptr;
  if (!box) {
    engine::Log::error(
        "PlaygroundBounds: the ground has no box collider; the bike is not kept on it");
    return;
  }
  // The riding area's ground lies flat and unturned: its box is axis-aligned in the world.
  const engine::Transform& t = floor->transform();
  Vector3 scale = t.lossyScale();
  Vector3 centre = t.position() + Vector3{box->center().x * scale.x, box->center().y * scale.y,
                                          box->center().z * scale.z};
  // Half extents in world units: a box of size 10 on a ground scaled by 20 reaches 100 m to each
  // side of the centre.
  Vector3 half{box->size().x * scale.x / 2, box->size().y * scale.y / 2,
               box->size().z * scale.z / 2};
  low_ = centre - half;
  high_ = centre + half;
  haveGround_ = true;
}

bool PlaygroundBounds::contains(Vector3 point) const {
  // Without a ground box no point counts as outside.
  if (!haveGround_) return true;
  // Height has no upper limit, so a jump stays inside. With the top at 0 and fallDepth 2, a height
  // of -2 still passes and -2.1 does not.
  return point.x >= low_.x && point.x <= high_.x && point.z >= low_.z && point.z <= high_.z &&
         point.y >= high_.y - fallDepth;
}

void PlaygroundBounds::fixedUpdate() {
  BikeController* controller = bike.get();
  controlHub* hub = hub_.get();
  if (!controller || !hub || contains(controller->transform().position())) return;
  // Without this return, each further step outside with the request pending would raise resets
  // again.
  if (hub->restartBike && hub->fullRestartBike) return;  // asked already, not yet taken
  // A tap of right Shift + R: held in the hub until the bike's next step has taken it.
  constexpr unsigned kRestartAtStart = BikeInput::kRestart | BikeInput::kFullRestart;
  BikeInput ask;
  ask.restartBike = ask.fullRestartBike = true;
  hub->write(ask, kRestartAtStart);
  hub->write(BikeInput{}, kRestartAtStart);
  ++resets;
}

SKYWAY_COMPONENT(PlaygroundBounds, engine::Component) {
  t.field("ground", &PlaygroundBounds::ground,
          "the riding area's ground; its box collider marks where the bike may ride");
  t.field("bike", &PlaygroundBounds::bike, "the bike kept on it");
  t.field("fallDepth", &PlaygroundBounds::fallDepth,
          "how far below the ground's top the bike may go (a dip over an edge) before it is put "
          "back, m");
  t.field("resets", &PlaygroundBounds::resets,
          "times the bike was put back since the scene started");
}
