#pragma once

#include <vector>

#include "engine/core/Component.h"

class BikeController;
class keyboardControls;

/// The motorbike area's pause, on "gameScenario": Esc or P (and a controller's Start, which
/// arrives as Esc) or the on-screen back button stop the ride and show the pause panel, whose
/// buttons resume it or go back to the main menu. While paused the game's time stands still,
/// the sound is muted, the keys no longer reach the bike and the controls and dashboards
/// make way for the panel; resuming puts back the time scale and the volume found.
class BikePause : public engine::Component {
  SKYWAY_COMPONENT_DECL(BikePause)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in BikePause.cpp.
  engine::Ref<engine::GameObject> pausePanel;
  std::vector<engine::Ref<engine::GameObject>> hiddenWhilePaused;
  engine::Ref<BikeController> bike;
  engine::Ref<keyboardControls> keyboard;
  bool paused = false;

  /// Stops the ride and shows the panel; nothing when already paused.
  void OnPause();
  /// Hides the panel and lets the ride go on; nothing when not paused.
  void OnResume();

  void start() override;
  void readInput() override;
  void onDestroy() override;

 private:
  void showRide(bool on);

  /// The time scale and listener volume found when the ride was paused.
  float timeScaleBefore_ = 1, volumeBefore_ = 1;
};
