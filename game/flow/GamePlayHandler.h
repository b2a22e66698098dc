#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/anim/Animator.h"
#include "engine/scene/ui/Text.h"
#include "game/flow/LevelRow.h"

/// The controller of "Stunt_GamePlay": sets up the stored level of the stored mode, shows
/// the showroom with its shop until a car is selected, and carries the panel controls of
/// the drive (pause, restart, replay, next, home, settings drawer, video reward).
class GamePlayHandler : public engine::Component {
  SKYWAY_COMPONENT_DECL(GamePlayHandler)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in GamePlayHandler.cpp.
  // ---- level set-up ----
  std::vector<engine::Ref<engine::GameObject>> levels;
  std::vector<engine::Ref<engine::GameObject>> levels2;
  std::vector<engine::Ref<engine::GameObject>> levels3;
  std::vector<engine::Ref<engine::GameObject>> levels4;
  std::vector<engine::Ref<engine::GameObject>> levels5;
  engine::Ref<engine::GameObject> Endpoint;
  engine::Ref<engine::GameObject> boundery;
  std::vector<std::string> SkyboxMAt;
  engine::Ref<engine::GameObject> ParentImage;
  engine::Ref<engine::GameObject> ForDeathMode;
  engine::Ref<engine::Text> cash;

  // ---- controls ----
  engine::Ref<engine::GameObject> RcPanel;
  engine::Ref<engine::GameObject> bikepanel;
  engine::Ref<engine::GameObject> PausePanel;
  engine::Ref<engine::Animator> uianim;
  engine::Ref<engine::GameObject> addloading;
  engine::Ref<engine::GameObject> FailPanel;

  // ---- showroom and shop ----
  std::vector<engine::Ref<engine::GameObject>> CarModle;
  int ModleNum = 0;
  engine::Ref<engine::GameObject> CarSelectionPanel;
  engine::Ref<engine::GameObject> buybtn;
  engine::Ref<engine::GameObject> Selectbtn;
  engine::Ref<engine::GameObject> LockImage;
  engine::Ref<engine::Text> CashRequired;
  engine::Ref<engine::GameObject> PurchasedText;
  engine::Ref<engine::GameObject> LowCashText;
  engine::Ref<engine::GameObject> rccam;
  engine::Ref<engine::GameObject> carscam;
  std::vector<engine::Ref<engine::GameObject>> cars;

  // ---- process-wide ----
  static engine::Ref<GamePlayHandler> inst;
  static bool isnextClick;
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
