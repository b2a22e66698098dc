/*
 * Passes each frame's real length on to Input, narrowed to float.
 */
#include "engine/core/input/InputSystem.h"

#include "engine/core/input/Input.h"

namespace engine {

void InputSystem::beginFrame(double realSeconds) {
  Input::beginFrame(static_cast<float>(realSeconds));
}

}  // namespace engine
