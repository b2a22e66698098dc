/*
 * Requests the base component's type information once and discards the returned reference.
 */
#include "engine/core/CoreRegistration.h"

#include "engine/core/Component.h"

namespace engine {

void registerCoreTypes() {
  Component::staticType();
}

}  // namespace engine
