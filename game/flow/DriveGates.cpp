/*
 * Stateless yes-or-no rules over a snapshot of screen and car; reset builds on the pause rule.
 */
#include "game/flow/DriveGates.h"

namespace drive_gates {

bool canPause(const DriveScreen& screen) {
  return screen.pauseButton && !screen.paused && !screen.failed && !screen.finished &&
         !screen.choosing;
}

bool canResume(const DriveScreen& screen) {
  return screen.paused && !screen.overlayOpen && !screen.failed && !screen.finished;
}

bool canRestart(const DriveScreen& screen) {
  if (screen.choosing || screen.finished) return false;
  // Pausing hides the driving controls, so pauseButton alone would refuse a restart from the pause
  // panel.
  return screen.pauseButton || screen.paused || screen.failed;
}

bool isFalling(const CarMotion& car) {
  // Airborne at exactly -2 m/s is not yet a fall; -2.1 is.
  return !car.grounded && car.verticalSpeed < -kFallSpeed;
}

bool canReset(const DriveScreen& screen, const CarMotion& car) {
  return canPause(screen) && !isFalling(car);
}

}  // namespace drive_gates
