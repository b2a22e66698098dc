/*
 * Passes the frame's real time on to Input, narrowed to float.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

void InputSystem::beginFrame(double realSeconds) {
  Input::beginFrame(static_cast<float>(realSeconds));
}

}  // namespace engine
