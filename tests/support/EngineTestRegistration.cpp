/*
 * Supplies the two test hooks for the engine alone: registerTypes registers the component types of
 * the engine, its packages and the test helpers, and resetModuleState clears what the helpers keep
 * in statics, so that no test sees another's leftovers.
 */
#include "engine/core/CoreRegistration.h"
#include "engine/physics_scene/PhysicsRegistration.h"
#include "engine/scene/SceneComponentRegistration.h"
#include "packages/ads/AdsRegistration.h"
#include "packages/vehicles/VehicleRegistration.h"
#include "support/Probe.h"
#include "support/TestRegistration.h"
#include "tests/engine/console/ConsoleGadget.h"

namespace test {

void registerTypes() {
  engine::registerCoreTypes();
  engine::registerSceneComponentTypes();
  engine::physics::registerTypes();
  engine::vehicles::registerTypes();
  engine::ads::registerTypes();
  testing_support::Probe::staticType();
  testing_support::Quiet::staticType();
  testing_support::ConsoleGadget::staticType();
}

void resetModuleState() {
  testing_support::Probe::journal().clear();
  testing_support::ConsoleGadget::flag = false;
}

}  // namespace test
