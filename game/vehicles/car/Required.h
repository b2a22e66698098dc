#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace car_parts {

/// The component of type T on the object. A scene that left it out fails the calling hook
/// as a checked error (logged by the engine) instead of crashing the game.
template <class T>
T& required(const engine::GameObject& on) {
  return *engine::Ref<T>::fromRaw(on.getComponent<T>());
}

}  // namespace car_parts
