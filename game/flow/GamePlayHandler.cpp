#include "game/flow/GamePlayHandler.h"

#include <algorithm>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/ui/Image.h"
#include "engine/services/Store.h"
#include "game/flow/DeathLevels.h"
#include "game/flow/GalaxyLevels.h"
#include "game/flow/ImpossibleLevels.h"
#include "game/flow/MainMenuHandler.h"
#include "game/flow/ModelPrices.h"
#include "game/flow/MultiLevels.h"
#include "game/flow/RampsLevels.h"
#include "game/flow/RivalPace.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StoreKeys.h"
#include "game/flow/StoredCounters.h"
#include "game/outcomes/LevelFailure.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarFigures.h"
#include "packages/vehicles/DrivingButtons.h"
#include "promo/analytics/CustomAnalytics.h"

using engine::GameObject;
using engine::Ref;
using engine::Store;
using level_tables::LevelRow;

// Statics are not tied to one handler, so their values carry over a scene load. awake() repoints
// inst, while the two flags keep their last value until some code sets them.
engine::Ref<GamePlayHandler> GamePlayHandler::inst;
bool GamePlayHandler::isnextClick = false;
bool GamePlayHandler::tfunction = false;

namespace {

/// How long the shop's messages stay up, seconds of scaled time.
constexpr float kMessageSeconds = 3;
/// Coins a watched video pays.
constexpr int kVideoReward = 2000;
/// The computer-driven cars a selection wakes (entry 0 only in Multi).
constexpr size_t kRivalCars = 12;

/// The row for the stored "level_number", or none when the table has no such row. A level
/// that is found is reported before the set-up changes anything.
const LevelRow* startStoredLevel(std::span<const LevelRow> table) {
  int level = Store::getInt(store_keys::kLevelNumber);
  if (level < 0 || level >= static_cast<int>(table.size())) return nullptr;
  CustomAnalytics::logLevelStarted("Level", engine::mathf::formatInt(level));
  return &table[static_cast<size_t>(level)];
}

// Switches on the Image component and not the object itself; an object without an Image is left as
// it is.
void enableImage(const Ref<GameObject>& object) {
  if (auto* image = object->getComponent<engine::Image>()) image->setEnabled(true);
}

std::string coinLabel() {
  return " " + engine::mathf::formatInt(Store::getInt(store_keys::kCoins));
}

bool isOwned(int model) {
  if (model == 0) return true;
  return model_prices::priceOf(model) && Store::getInt(store_keys::ownershipKey(model)) == 1;
}

// Gives null for an unset model as well as for one without a CarController, so callers need to
// test only the result.
engine::vehicles::CarController* controllerOf(const Ref<GameObject>& model) {
  return model ? model->getComponent<engine::vehicles::CarController>() : nullptr;
}

void enableDriver(const Ref<GameObject>& car) {
  if (auto* driver = car->getComponent<engine::vehicles::CarAIDriver>()) driver->setEnabled(true);
}

/// Wakes a rival's driver, its car first brought up to the player's class (once: a driver
/// already awake has it).
void enableRival(const Ref<GameObject>& car, const engine::vehicles::CarController* player) {
  auto* driver = car->getComponent<engine::vehicles::CarAIDriver>();
  auto* controller = controllerOf(car);
  // Its share of the clean pace (the autopilot drives on the driver's own defaults) is
  // its share of the player's car too: a rival never comes up to the player's class.
  if (player && driver && controller && !driver->enabled()) {
    float share = std::min(driver->maxSpeed / engine::vehicles::CarAIDriver{}.maxSpeed, 1.0f);
    rival_pace::raiseTo(rival_pace::figuresOf(*player), share, *controller);
    rival_pace::followDriving(player->getComponent<engine::vehicles::CarFigures>(), *driver);
  }
  enableDriver(car);
}

}  // namespace

void GamePlayHandler::awake() {
  // Each handler that wakes overwrites inst, so it refers to the latest one.
  inst = Ref<GamePlayHandler>::fromRaw(this);
}

void GamePlayHandler::start() {
  engine::Time::setTimeScale(1);
  engine::AudioListener::setVolume(1);
  ModleNum = Store::getInt(store_keys::kModel);
  // The store is not validated: a model index from another build of the scene, or one
  // written by hand, shows the free model instead of leaving the showroom empty and the
  // rest of the set-up undone.
  if (ModleNum < 0 || ModleNum >= static_cast<int>(CarModle.size())) ModleNum = 0;
  if (!CarModle.empty()) CarModle[static_cast<size_t>(ModleNum)]->setActive(true);
  cash->text = coinLabel();
  switch (Store::getInt(store_keys::kMode)) {
    case 0:
      LevelSelection();
      break;
    case 1:
      levelselection2();
      break;
    case 2:
      levelselection3();
      break;
    case 3:
      levelselection4();
      break;
    case 4:
      levelselection5();
      break;
    default:
      break;  // an unknown mode sets up no track
  }
}

void GamePlayHandler::update() {
  // Control is granted back every frame, so a withdrawal (the finish's stop-control flag)
  // lasts at most until this frame.
  for (const auto& model : CarModle)
    if (auto* controller = controllerOf(model)) controller->canControl = true;
}

// ---- level set-up ----

void GamePlayHandler::switchOnLevel(const LevelList& list, const LevelRow& row) {
  const auto& level = list.at(static_cast<size_t>(row.entry));
  if (!level) {
    // Its file was damaged and left out of the scene: nothing to drive, so back to the
    // menu, where every other level still plays.
    engine::Log::error("level entry " + std::to_string(row.entry) +
                       " is missing (its file could not be loaded); back to the menu");
    engine::SceneManager::loadScene(scene_names::kMainMenu);
    return;
  }
  level->setActive(true);
}

// A row without a finish leaves Endpoint where the scene put it. Otherwise the yaw is the only
// angle kept; the other two are set to 0, so a tilt given in the scene is lost.
void GamePlayHandler::placeFinish(const LevelRow& row) {
  if (!row.finish) return;
  Endpoint->transform().setPosition(*row.finish);
  Endpoint->transform().setRotation(engine::Quaternion::euler(0, row.finishYaw, 0));
}

void GamePlayHandler::placeBoundary(const LevelRow& row) {
  if (row.boundary) boundery->transform().setPosition(*row.boundary);
}

void GamePlayHandler::applySky(const LevelRow& row) {
  // kKeepSky is a marker and not an index, so it must be ruled out before the cast. The Galaxy
  // rows hold 1, which picks the second name in SkyboxMAt.
  if (row.sky != level_tables::kKeepSky)
    engine::RenderSettings::setSkybox(SkyboxMAt.at(static_cast<size_t>(row.sky)));
}

// Does the same four steps as setUpSkyFirst(), but changes the sky last instead of before the
// level object is switched on.
void GamePlayHandler::setUpTrackFirst(std::span<const LevelRow> table, const LevelList& list) {
  const LevelRow* row = startStoredLevel(table);
  if (!row) return;
  switchOnLevel(list, *row);
  placeFinish(*row);
  placeBoundary(*row);
  applySky(*row);
}

void GamePlayHandler::setUpSkyFirst(std::span<const LevelRow> table, const LevelList& list) {
  const LevelRow* row = startStoredLevel(table);
  if (!row) return;
  applySky(*row);
  switchOnLevel(list, *row);
  placeFinish(*row);
  placeBoundary(*row);
}

void GamePlayHandler::LevelSelection() {
  setUpTrackFirst(level_tables::kRampsLevels, levels);
}

void GamePlayHandler::levelselection2() {
  setUpTrackFirst(level_tables::kImpossibleLevels, levels2);
}

void GamePlayHandler::levelselection3() {
  engine::Log::info("EnterHere");
  // Does its own set-up because this mode also shows two images. They are switched on only once a
  // row is found, and the boundary and sky steps are left out since the Death rows keep both.
  const LevelRow* row = startStoredLevel(level_tables::kDeathLevels);
  if (!row) return;
  enableImage(ParentImage);
  enableImage(ForDeathMode);
  switchOnLevel(levels3, *row);
  placeFinish(*row);
}

void GamePlayHandler::levelselection4() {
  engine::Log::info("EnterHere");
  setUpSkyFirst(level_tables::kGalaxyLevels, levels4);
}

void GamePlayHandler::levelselection5() {
  engine::Log::info("EnterHere");
  engine::Log::info("EnterHere Multi");
  setUpSkyFirst(level_tables::kMultiLevels, levels5);
}

// ---- panel controls ----

void GamePlayHandler::OnPause() {
  // Uses the same analytics call as a level start, told apart by the first argument:
  // "GamePlay_Pause" here, "Level" in startStoredLevel().
  CustomAnalytics::logLevelStarted("GamePlay_Pause", "pause");
  RcPanel->setActive(false);
  bikepanel->setActive(false);
  PausePanel->setActive(true);
  // The time scale stays: a pause inside a slow-motion section keeps it slow underneath.
  engine::AudioListener::setVolume(0);
}

void GamePlayHandler::OnResume() {
  RcPanel->setActive(true);
  PausePanel->setActive(false);
  // Sets full speed whatever the scale was at the pause, so a slow-motion section does not stay
  // slow after it.
  engine::Time::setTimeScale(1);
  engine::AudioListener::setVolume(1);
}

void GamePlayHandler::OnRestart() {
  CustomAnalytics::logLevelStarted("GamePlay_Pause", "Restrart");
  engine::SceneManager::loadScene(scene_names::kGamePlay);
  engine::Time::setTimeScale(1);
}

void GamePlayHandler::OnCompleteRestart() {
  // The completion has already stepped "level_number" on; step it back to replay. Never
  // below the first level: from 0 (or a value the store should not hold) that would be a
  // level no table has, and the scene would come up without a track.
  int replay = stored_counters::addSaturated(Store::getInt(store_keys::kLevelNumber), -1);
  Store::setInt(store_keys::kLevelNumber, std::max(replay, 0));
  engine::SceneManager::loadScene(scene_names::kGamePlay);
}

void GamePlayHandler::OnHome() {
  isnextClick = false;
  engine::SceneManager::loadScene(scene_names::kMainMenu);
  engine::Time::setTimeScale(1);
}

void GamePlayHandler::OnNext() {
  CustomAnalytics::logLevelStarted("GamePlay_Pause", "next");
  isnextClick = true;
  engine::SceneManager::loadScene(scene_names::kMainMenu);
  engine::Time::setTimeScale(1);
}

void GamePlayHandler::toglee() {
  // Goes by the flag and not by the animator's state, because the listener added in
  // game::registerTypes() may clear the flag on its own.
  if (tfunction) {
    tfunction = false;
    uianim->setBool("Open", false);
  } else {
    uianim->setBool("Open", true);
    tfunction = true;
  }
}

void GamePlayHandler::rewardvido() {
  stored_counters::addToKey(store_keys::kCoins, kVideoReward);
}

// Hides both messages, since buyCars() schedules this call the same way whichever of them it
// showed.
void GamePlayHandler::textoff() {
  PurchasedText->setActive(false);
  LowCashText->setActive(false);
}

void GamePlayHandler::cameraReverse() {
  // ModleNum is also a published field and may be set from outside these methods, so it is checked
  // before it is used as an index.
  if (ModleNum < 0 || ModleNum >= static_cast<int>(CarModle.size())) return;
  if (auto* controller = controllerOf(CarModle[static_cast<size_t>(ModleNum)]))
    controller->camreverser = true;
}

void GamePlayHandler::NewLevelFail() {
  // The driving controls go with the panel, as at every other fail: with them hidden the
  // keyboard stops too, so the car cannot be driven on under the panel to the finish.
  RcPanel->setActive(false);
  level_failure::mark();
  FailPanel->setActive(true);
  engine::Log::info("level fails");
}

engine::Routine GamePlayHandler::loadinghide() {
  co_await engine::waitSeconds(2);
  addloading->setActive(false);
}

// ---- showroom and shop ----

void GamePlayHandler::showOnly(int index) {
  // Hides every model and not just the current one, so the result is right even when ModleNum and
  // the visible model disagree. The index must be valid; callers rule out an empty list first.
  for (const auto& model : CarModle) model->setActive(false);
  ModleNum = index;
  CarModle[static_cast<size_t>(index)]->setActive(true);
  CarCheck();
}

void GamePlayHandler::NextModleBtn() {
  // With 5 models, 0 to 3 start the routine and 4 wraps to 0 at once. The size is cast to int
  // before the subtraction, so an empty list gives -1 and not a huge unsigned number, and the
  // check below then does nothing.
  if (ModleNum < static_cast<int>(CarModle.size()) - 1) {
    startRoutine("NextCar");
    return;
  }
  if (!CarModle.empty()) showOnly(0);
}

void GamePlayHandler::PreviousModleBtn() {
  if (ModleNum > 0) {
    startRoutine("PreviousCar");
    return;
  }
  // Stepping back from model 0 wraps to the end: with 5 models it shows index 4.
  if (!CarModle.empty()) showOnly(static_cast<int>(CarModle.size()) - 1);
}

engine::Routine GamePlayHandler::NextCar() {
  co_await engine::waitSeconds(0.001f);
  // A second press during the wait has already moved on: past the last model the step
  // wraps like the button does, so the index never leaves the list.
  int last = static_cast<int>(CarModle.size()) - 1;
  // ModleNum is compared after the wait because it may have changed meanwhile. With 5 models and
  // index 3, two quick presses start two routines: the first moves to 4, the second finds 4 >= 4
  // and shows 0. For an empty list last is -1, and the routine ends without touching a model.
  if (ModleNum >= last) {
    if (last >= 0) showOnly(0);
    co_return;
  }
  CarModle[static_cast<size_t>(ModleNum)]->setActive(false);
  ++ModleNum;
  CarModle[static_cast<size_t>(ModleNum)]->setActive(true);
  CarCheck();
}

engine::Routine GamePlayHandler::PreviousCar() {
  // Unlike NextCar(), this hides the current model before the wait, so none is on display until
  // the step completes. From index 2, two quick presses both hide model 2; the first then shows 1,
  // and the second hides 1 and shows 0.
  if (ModleNum >= 0 && ModleNum < static_cast<int>(CarModle.size()))
    CarModle[static_cast<size_t>(ModleNum)]->setActive(false);
  co_await engine::waitSeconds(0.001f);
  if (ModleNum <= 0) {
    // Model 0 was reached by another step during the wait: wrap to the last model.
    if (!CarModle.empty()) showOnly(static_cast<int>(CarModle.size()) - 1);
    co_return;
  }
  // Hiding the model again is a no-op for a single step; after quick steps it is the one
  // an earlier step showed while this one was waiting.
  CarModle[static_cast<size_t>(ModleNum)]->setActive(false);
  --ModleNum;
  CarModle[static_cast<size_t>(ModleNum)]->setActive(true);
  CarCheck();
}

// The buy button and the lock appear together and the select button is their opposite, so exactly
// one of buying and selecting is offered for the model on display.
void GamePlayHandler::CarCheck() {
  bool owned = isOwned(ModleNum);
  buybtn->setActive(!owned);
  Selectbtn->setActive(owned);
  LockImage->setActive(!owned);
  if (owned) return;
  // Models past the price table keep whatever label was shown.
  if (auto price = model_prices::priceOf(ModleNum)) CashRequired->text = std::string(price->label);
}

void GamePlayHandler::buyCars() {
  auto price = model_prices::priceOf(ModleNum);
  if (price && Store::getInt(store_keys::kCoins) >= price->price) {
    stored_counters::addToKey(store_keys::kCoins, -price->price);
    Store::setInt(store_keys::ownershipKey(ModleNum), 1);
    cash->text = coinLabel();
    buybtn->setActive(false);
    PurchasedText->setActive(true);
  } else {
    LowCashText->setActive(true);
  }
  invoke("textoff", kMessageSeconds);
  CarCheck();
}

void GamePlayHandler::ModleSelctionBtn() {
  Store::setInt(store_keys::kModel, ModleNum);
  CarSelectionPanel->setActive(false);
  RcPanel->setActive(true);
  rccam->setActive(true);
  carscam->setActive(false);
  cars.at(0)->setActive(true);
  const auto* player = controllerOf(CarModle.at(static_cast<size_t>(ModleNum)));
  if (MainMenuHandler::ismultiplayer) enableRival(cars[0], player);
  for (size_t i = 1; i < kRivalCars && i < cars.size(); ++i) enableRival(cars[i], player);
}

SKYWAY_COMPONENT(GamePlayHandler, engine::Component) {
  using G = GamePlayHandler;
  t.field("levels", &G::levels,
          "level objects of Ramps (mode 0), all switched off in the scene; at least 25");
  t.field("levels2", &G::levels2, "level objects of Impossible (mode 1); at least 20");
  t.field("levels3", &G::levels3, "level objects of Death (mode 2); at least 6");
  t.field("levels4", &G::levels4, "level objects of Galaxy (mode 3); at least 4");
  t.field("levels5", &G::levels5, "level objects of Multi (mode 4); at least 12");
  t.field("Endpoint", &G::Endpoint,
          "the finish object, moved and turned to the level's end of track");
  t.field("boundery", &G::boundery,
          "the boundary (fall catcher) object, moved for the levels that need it elsewhere");
  t.field("SkyboxMAt", &G::SkyboxMAt,
          "sky material names; entries 1 (space) and 2 (dusk) are used, so at least 3");
  t.field("ParentImage", &G::ParentImage, "an object with a UI image, shown in Death mode");
  t.field("ForDeathMode", &G::ForDeathMode,
          "the death-mode bar: an object with a UI image whose fill (0..1) is the car's health");
  t.field("cash", &G::cash, "the gameplay coin label (\" \" and the coins)");
  t.field("RcPanel", &G::RcPanel, "the on-screen driving controls");
  t.field("bikepanel", &G::bikepanel,
          "a second controls panel; hidden on pause and never shown again by the controls");
  t.field("PausePanel", &G::PausePanel, "the pause panel");
  t.field("uianim", &G::uianim, "the settings drawer's animator; boolean parameter \"Open\"");
  t.field("addloading", &G::addloading,
          "the loading veil over the scene; loadinghide takes it away");
  t.field("FailPanel", &G::FailPanel,
          "the fail panel NewLevelFail shows (the death-mode obstacles fail through it)");
  t.field("CarModle", &G::CarModle,
          "the vehicle models, each with a car controller; entry i is model i (at least 27)");
  t.field("ModleNum", &G::ModleNum,
          "index into CarModle of the model on display (and, once selected, in use)");
  t.field("CarSelectionPanel", &G::CarSelectionPanel, "the showroom controls");
  t.field("buybtn", &G::buybtn, "the buy button");
  t.field("Selectbtn", &G::Selectbtn, "the select button");
  t.field("LockImage", &G::LockImage, "the lock shown over a model not owned");
  t.field("CashRequired", &G::CashRequired, "the price label of a model not owned");
  t.field("PurchasedText", &G::PurchasedText, "message shown for 3 s (scaled) after a purchase");
  t.field("LowCashText", &G::LowCashText,
          "message shown for 3 s (scaled) when the coins do not cover the price");
  t.field("rccam", &G::rccam, "the chase camera used while driving");
  t.field("carscam", &G::carscam, "the showroom camera");
  t.field("cars", &G::cars, "the computer-driven cars, each with a computer driver; at least 12");
  t.staticField("inst", &G::inst, "the live gameplay controller (none outside the gameplay scene)");
  t.staticField("isnextClick", &G::isnextClick,
                "the level was left with \"next\" (false after \"home\" and at process start)");
  t.staticField("tfunction", &G::tfunction, "the settings drawer is open");
  t.operation("LevelSelection", &G::LevelSelection);
  t.operation("levelselection2", &G::levelselection2);
  t.operation("levelselection3", &G::levelselection3);
  t.operation("levelselection4", &G::levelselection4);
  t.operation("levelselection5", &G::levelselection5);
  t.operation("OnPause", &G::OnPause);
  t.operation("OnResume", &G::OnResume);
  t.operation("OnRestart", &G::OnRestart);
  t.operation("OnCompleteRestart", &G::OnCompleteRestart);
  t.operation("OnHome", &G::OnHome);
  t.operation("OnNext", &G::OnNext);
  t.operation("toglee", &G::toglee);
  t.operation("rewardvido", &G::rewardvido);
  t.operation("textoff", &G::textoff);
  t.operation("cameraReverse", &G::cameraReverse);
  t.operation("NewLevelFail", &G::NewLevelFail);
  t.operation("NextModleBtn", &G::NextModleBtn);
  t.operation("PreviousModleBtn", &G::PreviousModleBtn);
  t.operation("buyCars", &G::buyCars);
  t.operation("ModleSelctionBtn", &G::ModleSelctionBtn);
  t.operation("CarCheck", &G::CarCheck);
  t.routine("loadinghide", &G::loadinghide);
  t.routine("NextCar", &G::NextCar);
  t.routine("PreviousCar", &G::PreviousCar);
}
