/*
 * Answers time queries from whichever world is current at the call and keeps no state of its own.
 * With no world running, World::current() throws std::logic_error, so callers need one;
 * fixedDeltaTime() alone reads a constant and works without it.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::deltaTime() {
  return World::current().deltaTime();
}
float Time::unscaledDeltaTime() {
  return World::current().unscaledDeltaTime();
}
float Time::time() {
  return static_cast<float>(World::current().scaledTime());
}
float Time::unscaledTime() {
  return static_cast<float>(World::current().realTime());
}
float Time::timeScale() {
  return World::current().timeScale();
}
void Time::setTimeScale(float scale) {
  World::current().setTimeScale(scale);
}
bool Time::isHeld() {
  return World::current().timeHeld();
}
void Time::setHeld(bool held) {
  World::current().setTimeHeld(held);
}
float Time::fixedDeltaTime() {
  return FrameClock::kFixedStep;
}
long long Time::frameCount() {
  return World::current().frameCount();
}

}  // namespace engine
