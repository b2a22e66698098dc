#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelRow.h"

/// The controller of "Stunt_GamePlay": sets up the stored level of the stored mode, shows
/// the showroom with its shop until a car is selected, and carries the panel controls of
/// the drive (pause, restart, replay, next, home, settings drawer, video reward).
class GamePlayHandler : public engine::Component {
  SKYWAY_COMPONENT_DECL(GamePlayHandler)

 public:
  // ---- level set-up ----
  /// Level objects of Ramps (mode 0), all switched off in the scene; at least 25.
  std::vector<engine::Ref<engine::GameObject>> levels;
  /// Level objects of Impossible (mode 1); at least 20.
  std::vector<engine::Ref<engine::GameObject>> levels2;
  /// Level objects of Death (mode 2); at least 6.
  std::vector<engine::Ref<engine::GameObject>> levels3;
  /// Level objects of Galaxy (mode 3); at least 4.
  std::vector<engine::Ref<engine::GameObject>> levels4;
  /// Level objects of Multi (mode 4); at least 12.
  std::vector<engine::Ref<engine::GameObject>> levels5;
  /// The finish object, moved and turned to the level's end of track.
  engine::Ref<engine::GameObject> Endpoint;
  /// The boundary (fall catcher) object, moved for the levels that need it elsewhere.
  engine::Ref<engine::GameObject> boundery;
  /// Sky material names; entries 1 (space) and 2 (dusk) are used, so at least 3.
  std::vector<std::string> SkyboxMAt;
  /// An object with a UI image, shown in Death mode.
  engine::Ref<engine::GameObject> ParentImage;
  /// The death-mode bar: an object with a UI image whose fill (0..1) is the car's health.
  engine::Ref<engine::GameObject> ForDeathMode;
  /// The gameplay coin label (" " and the coins).
  engine::Ref<engine::Text> cash;

  // ---- controls ----
  /// The on-screen driving controls.
  engine::Ref<engine::GameObject> RcPanel;
  /// A second controls panel; hidden on pause and never shown again by the controls.
  engine::Ref<engine::GameObject> bikepanel;
  /// The pause panel.
  engine::Ref<engine::GameObject> PausePanel;
  /// The settings drawer; boolean parameter "Open".
  engine::Ref<engine::Animator> uianim;
  /// The loading veil over the scene; `loadinghide` takes it away.
  engine::Ref<engine::GameObject> addloading;
  /// The fail panel `NewLevelFail` shows (the death-mode obstacles fail through it).
  engine::Ref<engine::GameObject> FailPanel;

  // ---- showroom and shop ----
  /// The vehicle models, each with a car controller; entry i is model i (at least 27).
  std::vector<engine::Ref<engine::GameObject>> CarModle;
  /// Index into `CarModle` of the model on display (and, once selected, in use).
  int ModleNum = 0;
  /// The showroom controls.
  engine::Ref<engine::GameObject> CarSelectionPanel;
  /// The buy button.
  engine::Ref<engine::GameObject> buybtn;
  /// The select button.
  engine::Ref<engine::GameObject> Selectbtn;
  /// The lock shown over a model not owned.
  engine::Ref<engine::GameObject> LockImage;
  /// The price label of a model not owned.
  engine::Ref<engine::Text> CashRequired;
  /// Message shown for 3 s (scaled) after a purchase.
  engine::Ref<engine::GameObject> PurchasedText;
  /// Message shown for 3 s (scaled) when the coins do not cover the price.
  engine::Ref<engine::GameObject> LowCashText;
  /// The chase camera used while driving.
  engine::Ref<engine::GameObject> rccam;
  /// The showroom camera.
  engine::Ref<engine::GameObject> carscam;
  /// The computer-driven cars, each with a computer driver; at least 12.
  std::vector<engine::Ref<engine::GameObject>> cars;

  // ---- process-wide ----
  /// The live gameplay controller (none outside the gameplay scene).
  static engine::Ref<GamePlayHandler> inst;
  /// True after the "next" control, false after "home" and at process start.
  static bool isnextClick;
  /// The settings drawer is open.
  static bool tfunction;

  void awake() override;
  void start() override;
  void update() override;

  // Level set-up of modes 0..4; each reads "level_number" itself.
  void LevelSelection();
  void levelselection2();
  void levelselection3();
  void levelselection4();
  void levelselection5();

  // Panel controls.
  void OnPause();
  void OnResume();
  void OnRestart();
  void OnCompleteRestart();
  void OnHome();
  void OnNext();
  void toglee();
  void rewardvido();
  void textoff();
  void cameraReverse();
  /// Shows `FailPanel` and logs "level fails"; time scale and volume stay as they are.
  void NewLevelFail();

  // Showroom and shop.
  void NextModleBtn();
  void PreviousModleBtn();
  void buyCars();
  void ModleSelctionBtn();
  /// Shows the buy or the select control (and the lock and price) for the model on display.
  void CarCheck();

  /// Takes the loading veil away after 2 s of game time.
  engine::Routine loadinghide();
  /// Steps the showroom one model forward after a moment.
  engine::Routine NextCar();
  /// Steps the showroom one model back after a moment.
  engine::Routine PreviousCar();

 private:
  using LevelRow = level_tables::LevelRow;
  using LevelList = std::vector<engine::Ref<engine::GameObject>>;
  /// The Ramps and Impossible order: track, finish, boundary, sky.
  void setUpTrackFirst(std::span<const LevelRow> table, const LevelList& list);
  /// The Galaxy and Multi order: sky, track, finish, boundary.
  void setUpSkyFirst(std::span<const LevelRow> table, const LevelList& list);
  void switchOnLevel(const LevelList& list, const LevelRow& row);
  void placeFinish(const LevelRow& row);
  void placeBoundary(const LevelRow& row);
  void applySky(const LevelRow& row);
  /// Switches every model off and shows only `index`, at once (the wraps of the showroom).
  void showOnly(int index);
};
