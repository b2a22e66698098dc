/*
 * Switches the ride between running and paused. Each readInput call looks at the window's state
 * first and at the two keys second, and both end in OnPause or OnResume, as do the registered
 * operations. Those two keep the paused flag in step with the saved time scale and volume, and
 * showRide swaps the panel against the ride's objects.
 */
#include "game/vehicles/bike/BikePause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/input/Input.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/services/Application.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/keyboardControls.h"

void BikePause::start() {
  // Esc and Start are the ride's pause, not the window's settings.
  engine::Application::setEscapeClaimed(true);
  if (engine::GameObject* panel = pausePanel.get()) panel->setActive(false);
}

void BikePause::onDestroy() {
  engine::Application::setEscapeClaimed(false);
}

void BikePause::readInput() {
  // The help or settings screen opened over the ride pauses it, as it does a drive, and so
  // does the window losing the focus.
  if ((engine::Application::isOverlayOpen() || engine::Application::isAwayPauseAsked()) && !paused)
    OnPause();
  if (!engine::Input::getKeyDown("escape") && !engine::Input::getKeyDown("p")) return;
  // A resume taken while a screen is still open over the ride does not last: the check above runs
  // again on the next call and pauses once more.
  if (paused)
    OnResume();
  else
    OnPause();
}

void BikePause::showRide(bool on) {
  if (engine::GameObject* panel = pausePanel.get()) panel->setActive(!on);
  for (const auto& object : hiddenWhilePaused)
    if (engine::GameObject* o = object.get()) o->setActive(on);
  if (BikeController* controller = bike.get()) controller->setEnabled(on);
  if (keyboardControls* keys = keyboard.get()) keys->setEnabled(on);
}

void BikePause::OnPause() {
  // A second pause would save the 0 written below as the time scale to return to, and resuming
  // would then leave the game standing still.
  if (paused) return;
  paused = true;
  timeScaleBefore_ = engine::Time::timeScale();
  volumeBefore_ = engine::AudioListener::volume();
  engine::Time::setTimeScale(0);
  engine::AudioListener::setVolume(0);
  showRide(false);
}

void BikePause::OnResume() {
  if (!paused) return;
  paused = false;
  // Puts back what was found, not a fixed 1: a ride paused at time scale 0.5 goes on at 0.5.
  engine::Time::setTimeScale(timeScaleBefore_);
  engine::AudioListener::setVolume(volumeBefore_);
  showRide(true);
}

SKYWAY_COMPONENT(BikePause, engine::Component) {
  t.field("pausePanel", &BikePause::pausePanel, "the panel with the RESUME and MENU buttons");
  t.field("hiddenWhilePaused", &BikePause::hiddenWhilePaused,
          "touch controls, back button and dashboards, hidden while paused");
  t.field("bike", &BikePause::bike, "the bike, whose overlay makes way for the panel");
  t.field("keyboard", &BikePause::keyboard,
          "the input hub's keyboard writer, off while paused so keys pressed on the panel do not "
          "reach the bike");
  t.field("paused", &BikePause::paused, "the ride is paused");
  t.operation("OnPause", &BikePause::OnPause);
  t.operation("OnResume", &BikePause::OnResume);
}
