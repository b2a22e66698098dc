#include "packages/vehicles/PlayerInput.h"

#include <algorithm>

#include "engine/core/input/Input.h"
#include "packages/vehicles/DrivingButtons.h"

namespace engine::vehicles {

CarInput readPlayerInput() {
  std::vector<DrivingButtons*> shown = DrivingButtons::shown();
  CarInput in;
  // The keys and axes go with the on-screen controls: where the game hides those to stop
  // the player (pause, finish, fail, the showroom), the keyboard and gamepad stop as well.
  if (!shown.empty() || !DrivingButtons::anyInScene()) {
    float vertical = Input::getAxis("Vertical");
    in.throttle = std::max(vertical, 0.0f);
    in.brake = std::max(-vertical, 0.0f);
    in.steer = Input::getAxis("Horizontal");
    in.handbrake = Input::getKey("space") ? 1.0f : 0.0f;
  }
  for (DrivingButtons* b : shown) {
    b->refresh();
    if (b->gas) in.throttle = 1;
    if (b->brake) in.brake = 1;
    if (b->left) in.steer -= 1;
    if (b->right) in.steer += 1;
    if (b->handbrake) in.handbrake = 1;
  }
  return in.clamped();
}

}  // namespace engine::vehicles
