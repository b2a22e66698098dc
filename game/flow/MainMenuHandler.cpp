#include "game/flow/MainMenuHandler.h"

#include <algorithm>
#include <array>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StoreKeys.h"
#include "promo/analytics/CustomAnalytics.h"

using engine::Application;
using engine::GameObject;
using engine::Ref;
using engine::Store;

bool MainMenuHandler::ismultiplayer = false;

namespace {

using Menu = MainMenuHandler;

/// What ties one mode together on the menu.
struct ModeEntry {
  /// Analytics levelNo sent by the mode button.
  const char* mission;
  Ref<GameObject> Menu::*panel;
  std::vector<Ref<engine::Button>> Menu::*buttons;
  std::vector<Ref<GameObject>> Menu::*locks;
  /// Highest unlocked level index of the mode.
  const char* progressKey;
};

// Indexed by the stored "mode". The missions do not follow the mode numbers (Ramps sends
// "Mission2"); the dashboards already count them that way.
const std::array<ModeEntry, 5> kModes{{
    {"Mission2", &Menu::Ramptrack, &Menu::LevelNum, &Menu::Rampslevelsimg, "compare"},
    {"Mission1", &Menu::Impossibletrack, &Menu::levelnum2, &Menu::stuntsimg, "compare2"},
    {"Mission3", &Menu::DeathTrack, &Menu::levelnum3, &Menu::DeathImg, "compare3"},
    {"Mission4", &Menu::Galaxytrack, &Menu::levelnum4, &Menu::GalaxyImg, "compare4"},
    {"Mission5", &Menu::Multitrack, &Menu::levelnum5, &Menu::multiImg, "compare5"},
}};

const char* const kStorePage = "market://details?id=com.skyway.stunts";
const char* const kDeveloperPage = "https://play.google.com/store/apps/dev?id=6120492284071559470";

/// The last list index to unlock for progress `v`: -1 (none) for a negative value, and
/// never past the end of the list.
long long lastUnlocked(int v, size_t listSize) {
  return std::min<long long>(v, static_cast<long long>(listSize) - 1);
}

}  // namespace

void MainMenuHandler::awake() {
  ismultiplayer = false;
}

void MainMenuHandler::start() {
  if (Store::getInt("First") == 0) {
    Store::setInt(store_keys::kCoins, 500);
    Store::setFloat("sound", 1.0f);
    Store::setInt("First", 1);
  }
  engine::Time::setTimeScale(1);
  engine::AudioListener::setVolume(Store::getFloat("sound"));
  Cashin->text = engine::mathf::formatInt(Store::getInt(store_keys::kCoins));
  unlockLevels();
  if (GamePlayHandler::isnextClick) reopenPlayedMode();
}

void MainMenuHandler::unlockLevels() {
  for (const ModeEntry& mode : kModes) {
    int v = Store::getInt(mode.progressKey);
    // Finishing a mode's last level leaves its key at the level count, one past the last
    // button, and the store is not validated; so the loop stops at the end of each list
    // instead of reading past it. Entries that do not exist are simply skipped.
    auto& buttons = this->*mode.buttons;
    for (long long i = 0, last = lastUnlocked(v, buttons.size()); i <= last; ++i)
      buttons[static_cast<size_t>(i)]->interactable = true;
    auto& locks = this->*mode.locks;
    for (long long i = 0, last = lastUnlocked(v, locks.size()); i <= last; ++i)
      locks[static_cast<size_t>(i)]->setActive(false);
  }
}

void MainMenuHandler::reopenPlayedMode() {
  MainPanel->setActive(false);
  int mode = Store::getInt(store_keys::kMode);
  // A mode outside 0..4 opens no panel: the menu then shows nothing, as the store holds it.
  if (mode >= 0 && mode < static_cast<int>(kModes.size()))
    (this->*kModes[static_cast<size_t>(mode)].panel)->setActive(true);
}

void MainMenuHandler::update() {
  if (!isloading) return;
  loadingbar->setValue(loadingbar->value() + engine::Time::deltaTime() * 4);
  // Read back from the slider: its range decides when the bar is full.
  if (loadingbar->value() >= 20) {
    isloading = false;
    startRoutine("Onload");
  }
}

void MainMenuHandler::OnPlay() {
  CustomAnalytics::logLevelStarted("Play ", "MainMenu");
  MainPanel->setActive(false);
  modeSelection->setActive(true);
}

void MainMenuHandler::chooseMode(int mode) {
  const ModeEntry& entry = kModes[static_cast<size_t>(mode)];
  CustomAnalytics::logLevelStarted("Select", entry.mission);
  modeSelection->setActive(false);
  (this->*entry.panel)->setActive(true);
  Store::setInt(store_keys::kMode, mode);
}

void MainMenuHandler::Rampstracks() {
  chooseMode(0);
}
void MainMenuHandler::Impossibletracks() {
  chooseMode(1);
}
void MainMenuHandler::DeathTracks() {
  chooseMode(2);
}
void MainMenuHandler::GalaxyTracks() {
  chooseMode(3);
}

void MainMenuHandler::multitrack() {
  chooseMode(4);
  ismultiplayer = true;
}

void MainMenuHandler::LevelSelection(int num) {
  Store::setInt(store_keys::kLevelNumber, num);
  for (const ModeEntry& mode : kModes) (this->*mode.panel)->setActive(false);
  LoadingPanel->setActive(true);
  isloading = true;
}

void MainMenuHandler::LevelBackbtn() {
  MainPanel->setActive(true);
  for (const ModeEntry& mode : kModes) (this->*mode.panel)->setActive(false);
  modeSelection->setActive(false);
}

void MainMenuHandler::OnQuit() {
  CustomAnalytics::logLevelStarted("Exit ", "MainMenu");
  MainPanel->setActive(false);
  QuitPanel->setActive(true);
}

void MainMenuHandler::OnQuitYes() {
  CustomAnalytics::logLevelStarted("Exit_Yes", "MainMenu");
  Application::quit();
}

void MainMenuHandler::OnQuitNo() {
  CustomAnalytics::logLevelStarted("Exit_No", "MainMenu");
  QuitPanel->setActive(false);
  MainPanel->setActive(true);
}

void MainMenuHandler::rateUs() {
  CustomAnalytics::logLevelStarted("Rate ", "MainMenu");
  Application::openURL(Application::setting("rateUsUrl", kStorePage));
}

void MainMenuHandler::moreApps() {
  CustomAnalytics::logLevelStarted("More ", "MainMenu");
  Application::openURL(Application::setting("moreAppsUrl", kDeveloperPage));
}

void MainMenuHandler::soundfun() {
  bool on = Store::getFloat("sound") == 0;
  Store::setFloat("sound", on ? 1.0f : 0.0f);
  soundoffbtn->setActive(on);
  soundonbtnb->setActive(!on);
  engine::AudioListener::setVolume(on ? 1.0f : 0.0f);
}

engine::Routine MainMenuHandler::Onload() {
  co_await engine::waitSeconds(0.001f);
  engine::SceneManager::loadScene(scene_names::kGamePlay);
}

engine::Routine MainMenuHandler::loadinghide() {
  co_await engine::waitSeconds(2);
  // Nothing in the menu shows the veil or starts this routine; when it is started (from
  // the console, or by a later screen) it takes the veil away like the gameplay
  // controller's routine of the same name does.
  if (addloading) addloading->setActive(false);
}

SKYWAY_COMPONENT(MainMenuHandler, engine::Component) {
  t.field("MainPanel", &Menu::MainPanel, "the main screen");
  t.field("LoadingPanel", &Menu::LoadingPanel, "the loading screen that holds the loading bar");
  t.field("QuitPanel", &Menu::QuitPanel, "the quit confirmation dialog");
  t.field("addloading", &Menu::addloading, "a veil over the menu; only loadinghide takes it away");
  t.field("isloading", &Menu::isloading, "the loading bar is filling");
  t.field("loadingbar", &Menu::loadingbar,
          "the loading bar, filled up to 20 (units of 1/4 s of game time)");
  t.field("LevelNum", &Menu::LevelNum,
          "level buttons of Ramps (mode 0); entry i starts level index i");
  t.field("levelnum2", &Menu::levelnum2, "Impossible level buttons (mode 1)");
  t.field("levelnum3", &Menu::levelnum3, "Death level buttons (mode 2)");
  t.field("levelnum4", &Menu::levelnum4, "Galaxy level buttons (mode 3)");
  t.field("levelnum5", &Menu::levelnum5, "Multi level buttons (mode 4)");
  t.field("Rampslevelsimg", &Menu::Rampslevelsimg,
          "lock images over the Ramps level buttons; entry i covers button i");
  t.field("stuntsimg", &Menu::stuntsimg, "lock images over the Impossible level buttons");
  t.field("DeathImg", &Menu::DeathImg, "lock images over the Death level buttons");
  t.field("GalaxyImg", &Menu::GalaxyImg, "lock images over the Galaxy level buttons");
  t.field("multiImg", &Menu::multiImg, "lock images over the Multi level buttons");
  t.field("Cashin", &Menu::Cashin, "the coin label (coins, plain decimal)");
  t.field("modeSelection", &Menu::modeSelection, "the mode selection screen");
  t.field("Ramptrack", &Menu::Ramptrack, "level panel of Ramps (mode 0)");
  t.field("Impossibletrack", &Menu::Impossibletrack, "level panel of Impossible (mode 1)");
  t.field("DeathTrack", &Menu::DeathTrack, "level panel of Death (mode 2)");
  t.field("Galaxytrack", &Menu::Galaxytrack, "level panel of Galaxy (mode 3)");
  t.field("Multitrack", &Menu::Multitrack, "level panel of Multi (mode 4)");
  t.field("soundonbtnb", &Menu::soundonbtnb,
          "sound button face shown while the sound is off (pressing it turns the sound on)");
  t.field("soundoffbtn", &Menu::soundoffbtn,
          "sound button face shown while the sound is on (pressing it turns the sound off)");
  t.staticField(
      "ismultiplayer", &Menu::ismultiplayer,
      "the last mode chosen was Multi; read by the vehicle selection in the gameplay scene");
  t.operation("OnPlay", &Menu::OnPlay);
  t.operation("Rampstracks", &Menu::Rampstracks);
  t.operation("Impossibletracks", &Menu::Impossibletracks);
  t.operation("DeathTracks", &Menu::DeathTracks);
  t.operation("GalaxyTracks", &Menu::GalaxyTracks);
  t.operation("multitrack", &Menu::multitrack);
  t.operation("LevelSelection", &Menu::LevelSelection);
  t.operation("LevelBackbtn", &Menu::LevelBackbtn);
  t.operation("OnQuit", &Menu::OnQuit);
  t.operation("OnQuitYes", &Menu::OnQuitYes);
  t.operation("OnQuitNo", &Menu::OnQuitNo);
  t.operation("rateUs", &Menu::rateUs);
  t.operation("moreApps", &Menu::moreApps);
  t.operation("soundfun", &Menu::soundfun);
  t.routine("Onload", &Menu::Onload);
  t.routine("loadinghide", &Menu::loadinghide);
}
