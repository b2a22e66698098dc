/*
 * Builds the slots on the first call and returns that one object from then on.
 */
#include "engine/console/ConsoleExtensions.h"

namespace engine {

ConsoleExtensions& ConsoleExtensions::global() {
  static ConsoleExtensions slots;
  return slots;
}

}  // namespace engine
