/*
 * Defines the test binary's registerTypes() by handing over to the game's own registration
 * function.
 */
#include "game/GameRegistration.h"
#include "support/TestRegistration.h"

namespace test {

void registerTypes() {
  game::registerEveryModule();
}

}  // namespace test
