#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

/// The controller of "Stunt_MainMenu": first-run seeding, the coin label, level unlocking,
/// mode and level choice, the loading bar, the quit dialog, the sound toggle and the two
/// store links. It only switches the scene's screens on and off.
class MainMenuHandler : public engine::Component {
  SKYWAY_COMPONENT_DECL(MainMenuHandler)

 public:
  /// The main screen.
  engine::Ref<engine::GameObject> MainPanel;
  /// The loading screen that holds the loading bar.
  engine::Ref<engine::GameObject> LoadingPanel;
  /// The quit confirmation dialog.
  engine::Ref<engine::GameObject> QuitPanel;
  /// A veil over the menu; only `loadinghide` takes it away.
  engine::Ref<engine::GameObject> addloading;
  /// The loading bar is filling.
  bool isloading = false;
  /// The loading bar, filled up to 20 (units of 1/4 s of game time).
  engine::Ref<engine::Slider> loadingbar;
  /// Level buttons of Ramps (mode 0); entry i starts level index i.
  std::vector<engine::Ref<engine::Button>> LevelNum;
  /// Level buttons of Impossible (mode 1).
  std::vector<engine::Ref<engine::Button>> levelnum2;
  /// Level buttons of Death (mode 2).
  std::vector<engine::Ref<engine::Button>> levelnum3;
  /// Level buttons of Galaxy (mode 3).
  std::vector<engine::Ref<engine::Button>> levelnum4;
  /// Level buttons of Multi (mode 4).
  std::vector<engine::Ref<engine::Button>> levelnum5;
  /// Lock images over the Ramps level buttons; entry i covers button i.
  std::vector<engine::Ref<engine::GameObject>> Rampslevelsimg;
  /// Lock images over the Impossible level buttons.
  std::vector<engine::Ref<engine::GameObject>> stuntsimg;
  /// Lock images over the Death level buttons.
  std::vector<engine::Ref<engine::GameObject>> DeathImg;
  /// Lock images over the Galaxy level buttons.
  std::vector<engine::Ref<engine::GameObject>> GalaxyImg;
  /// Lock images over the Multi level buttons.
  std::vector<engine::Ref<engine::GameObject>> multiImg;
  /// The coin label (coins, plain decimal).
  engine::Ref<engine::Text> Cashin;
  /// The mode selection screen.
  engine::Ref<engine::GameObject> modeSelection;
  /// Level panel of Ramps (mode 0).
  engine::Ref<engine::GameObject> Ramptrack;
  /// Level panel of Impossible (mode 1).
  engine::Ref<engine::GameObject> Impossibletrack;
  /// Level panel of Death (mode 2).
  engine::Ref<engine::GameObject> DeathTrack;
  /// Level panel of Galaxy (mode 3).
  engine::Ref<engine::GameObject> Galaxytrack;
  /// Level panel of Multi (mode 4).
  engine::Ref<engine::GameObject> Multitrack;
  /// Sound button face shown while the sound is off (pressing it turns the sound on).
  engine::Ref<engine::GameObject> soundonbtnb;
  /// Sound button face shown while the sound is on (pressing it turns the sound off).
  engine::Ref<engine::GameObject> soundoffbtn;
  /// The last mode chosen was Multi; read by the vehicle selection in the gameplay scene.
  static bool ismultiplayer;

  void awake() override;
  void start() override;
  void update() override;

  void OnPlay();
  void Rampstracks();
  void Impossibletracks();
  void DeathTracks();
  void GalaxyTracks();
  void multitrack();
  void LevelSelection(int num);
  void LevelBackbtn();
  void OnQuit();
  void OnQuitYes();
  void OnQuitNo();
  void rateUs();
  void moreApps();
  void soundfun();

  /// Waits a moment so the loading screen is drawn full, then loads the gameplay scene.
  engine::Routine Onload();
  /// Takes the veil away after 2 seconds of game time.
  engine::Routine loadinghide();

 private:
  void unlockLevels();
  void reopenPlayedMode();
  void chooseMode(int mode);
};
