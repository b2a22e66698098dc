#include "engine/core/CoreRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/ui/SceneComponentRegistration.h"
#include "engine/vehicles/VehicleRegistration.h"
#include "game/GameRegistration.h"
#include "promo/PromoRegistration.h"
#include "support/TestRegistration.h"

namespace test {

void registerTypes() {
  engine::registerCoreTypes();
  engine::registerSceneComponentTypes();
  engine::physics::registerTypes();
  engine::vehicles::registerTypes();
  promo::registerTypes();
  game::registerTypes();
}

}  // namespace test
