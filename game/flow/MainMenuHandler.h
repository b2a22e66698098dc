#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"

/// The controller of "Stunt_MainMenu": first-run seeding, the coin label, level unlocking,
/// mode and level choice, the loading bar, the quit dialog, the sound toggle and the two
/// store links. It only switches the scene's screens on and off.
class MainMenuHandler : public engine::Component {
  SKYWAY_COMPONENT_DECL(MainMenuHandler)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in MainMenuHandler.cpp.
  engine::Ref<engine::GameObject> MainPanel;
  engine::Ref<engine::GameObject> LoadingPanel;
  engine::Ref<engine::GameObject> QuitPanel;
  engine::Ref<engine::GameObject> addloading;
  bool isloading = false;
  engine::Ref<engine::Slider> loadingbar;
  std::vector<engine::Ref<engine::Button>> LevelNum;
  std::vector<engine::Ref<engine::Button>> levelnum2;
  std::vector<engine::Ref<engine::Button>> levelnum3;
  std::vector<engine::Ref<engine::Button>> levelnum4;
  std::vector<engine::Ref<engine::Button>> levelnum5;
  std::vector<engine::Ref<engine::GameObject>> Rampslevelsimg;
  std::vector<engine::Ref<engine::GameObject>> stuntsimg;
  std::vector<engine::Ref<engine::GameObject>> DeathImg;
  std::vector<engine::Ref<engine::GameObject>> GalaxyImg;
  std::vector<engine::Ref<engine::GameObject>> multiImg;
  engine::Ref<engine::Text> Cashin;
  engine::Ref<engine::GameObject> modeSelection;
  engine::Ref<engine::GameObject> Ramptrack;
  engine::Ref<engine::GameObject> Impossibletrack;
  engine::Ref<engine::GameObject> DeathTrack;
  engine::Ref<engine::GameObject> Galaxytrack;
  engine::Ref<engine::GameObject> Multitrack;
  engine::Ref<engine::GameObject> soundonbtnb;
  engine::Ref<engine::GameObject> soundoffbtn;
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
