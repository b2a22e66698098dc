/*
 * Drives the main menu by clicks on scene paths, direct handler calls and simulated seconds, then
 * checks the visible panels, the store, the events and the current scene. Tests write the store
 * before load, because the menu reads progress, sound, coins and mode when it starts. kModes links
 * a mode number to its panel, button, progress key and event, which lets tests loop over modes by
 * index. GamePlayHandler::isnextClick is static and outlasts a load, so tests that depend on it
 * set it just before loading.
 */
#include <climits>
#include <vector>

#include "MenuFixture.h"
#include "engine/core/Time.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"

using namespace engine;
using flow_tests::MenuFixture;

namespace {

// What the menu shows, stores and reports for one mode. The position in kModes is the number saved
// under "mode".
struct Mode {
  const char* panel;
  const char* button;
  // Holds the index of the last open level: 3 opens levels 0 to 3, and a negative value opens
  // none.
  const char* progressKey;
  // Written out separately from flow_tests::kLevelCounts, so a change in the number of levels has
  // to be made in both.
  int levels;
  const char* event;
};

// The event numbers do not follow the mode numbers: mode 0 reports Select_Mission2 and mode 1
// Select_Mission1.
const Mode kModes[] = {
    {"Ramptrack", "RampsMode", "compare", 25, "level_started_Select_Mission2"},
    {"Impossibletrack", "ImpossibleMode", "compare2", 20, "level_started_Select_Mission1"},
    {"DeathTrack", "DeathMode", "compare3", 6, "level_started_Select_Mission3"},
    {"Galaxytrack", "GalaxyMode", "compare4", 4, "level_started_Select_Mission4"},
    {"Multitrack", "MultiMode", "compare5", 12, "level_started_Select_Mission5"},
};

// Object names count from 1 while levels count from 0, so index 6 leads to "Level7".
std::string levelPath(const Mode& m, int i) {
  return std::string("Canvas/") + m.panel + "/Levels/Level" + std::to_string(i + 1);
}

bool anyErrorLogged() {
  for (const std::string& line : Log::takeRecent())
    if (line.rfind("error:", 0) == 0) return true;
  return false;
}

}  // namespace

class MainMenu : public MenuFixture {
 protected:
  /// Main screen, play, then the mode's button.
  void openMode(const std::string& modeButton) {
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on with its next
    // line.
    ASSERT_TRUE(click("Canvas/MainPanel/PlayButton"));
    ASSERT_TRUE(click("Canvas/modeSelection/Cards/" + modeButton));
  }

  /// How many leading level buttons of the mode are open; fails when a lock or the
  /// interactable flag disagrees with its button or the open ones are not a prefix.
  int unlockedCount(const Mode& m) {
    int open = 0;
    for (int i = 0; i < m.levels; ++i) {
      bool interactable = at(levelPath(m, i)).getComponent<Button>()->interactable;
      EXPECT_EQ(interactable, !shown(levelPath(m, i) + "/Lock")) << m.panel << " " << i;
      if (interactable) {
        // As long as the open buttons form a prefix, the count so far equals the index. With 0 and
        // 1 open and 2 locked, an open level 3 arrives with a count of 2 and fails.
        EXPECT_EQ(open, i) << m.panel << ": level " << i << " open after a locked one";
        ++open;
      }
    }
    return open;
  }
};

TEST_F(MainMenu, FirstRunSeedsTheStoreAndOpensLevelZeroOfEveryMode) {
  // Both begin away from the 1 expected below, so the menu's start has to set them itself.
  Time::setTimeScale(0);
  AudioListener::setVolume(0.25f);
  load();
  // This flag keeps the seeding from happening again, as the next test shows.
  EXPECT_EQ(Store::getInt("First"), 1);
  EXPECT_EQ(Store::getInt("cashin"), 500);
  EXPECT_EQ(Store::getFloat("sound"), 1.0f);
  EXPECT_EQ(menu().Cashin->text, "500");
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  for (const Mode& m : kModes) EXPECT_EQ(unlockedCount(m), 1) << m.panel;
  EXPECT_TRUE(shown("Canvas/MainPanel"));
  for (const char* hidden : {"modeSelection", "LoadingPanel", "QuitPanel", "addloading"})
    EXPECT_FALSE(shown(std::string("Canvas/") + hidden)) << hidden;
}

TEST_F(MainMenu, AnEarlierRunIsNotSeededAgain) {
  Store::setInt("First", 1);
  Store::setFloat("sound", 0.0f);
  load();
  // No coins were stored, so 0 appears instead of the 500 that a first run gives.
  EXPECT_EQ(menu().Cashin->text, "0");
  EXPECT_EQ(Store::getInt("cashin"), 0);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // The faces keep their scene state until the toggle is used.
  EXPECT_TRUE(shown("Canvas/MainPanel/SoundButton/soundoffbtn"));
  EXPECT_FALSE(shown("Canvas/MainPanel/SoundButton/soundonbtnb"));
}

// A negative balance shows that the number is written as it is, without clamping or padding.
TEST_F(MainMenu, CoinLabelIsThePlainBalance) {
  Store::setInt("First", 1);
  Store::setInt("cashin", -1);
  load();
  EXPECT_EQ(menu().Cashin->text, "-1");
}

// The expected count is the smaller of progress + 1 and the number of levels, and 0 for a negative
// key. So 3 opens 4 levels, while 24 and 25 both open all 25. INT_MAX is included because adding 1
// to it would overflow.
TEST_F(MainMenu, ProgressKeysUnlockUpToTheEndOfEachList) {
  struct Case {
    const char* what;
    int progress[5];
    int open[5];
  } cases[] = {
      {"fresh", {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}},
      {"compare 3, compare2 0", {3, 0, 0, 0, 0}, {4, 1, 1, 1, 1}},
      {"negative keys open nothing", {-1, -5, INT_MIN, 0, -1}, {0, 0, 0, 1, 0}},
      {"finished modes sit one past the last level", {25, 20, 6, 4, 12}, {25, 20, 6, 4, 12}},
      {"last levels", {24, 19, 5, 3, 11}, {25, 20, 6, 4, 12}},
      {"huge values", {INT_MAX, 1000, 99, 7, INT_MAX}, {25, 20, 6, 4, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the keys of the previous case; First is then set so that the first-run seeding does
    // not take part.
    Store::resetMemory();
    Store::setInt("First", 1);
    for (int i = 0; i < 5; ++i) Store::setInt(kModes[i].progressKey, c.progress[i]);
    load();
    EXPECT_FALSE(anyErrorLogged());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(unlockedCount(kModes[i]), c.open[i]) << kModes[i].panel;
  }
}

TEST_F(MainMenu, ShorterListsThanTheProgressAreNotReadPast) {
  // Asks for all 25 levels, far more than the shortened lists below hold.
  Store::setInt("compare", 24);
  load();
  // A scene with fewer entries than levels: the remaining ones are simply not there.
  menu().LevelNum.resize(3);
  // The two lists get different lengths, so the size of one cannot serve as the bound for the
  // other.
  menu().Rampslevelsimg.resize(1);
  // Drops the lines written by the load, so the check sees only what the second start logs.
  Log::takeRecent();
  // Run again by hand, because the lists can be cut only once the scene is loaded.
  menu().start();
  EXPECT_FALSE(anyErrorLogged());
}

TEST_F(MainMenu, ModeButtonsStoreTheModeAndOpenItsPanel) {
  for (int mode = 0; mode < 5; ++mode) {
    const Mode& m = kModes[mode];
    SCOPED_TRACE(m.panel);
    // -1 is no mode, so the right number can only come from the click. An unset key would read as
    // 0 and hide a missing write for mode 0.
    Store::setInt("mode", -1);
    load();
    ASSERT_TRUE(click("Canvas/MainPanel/PlayButton"));
    EXPECT_FALSE(shown("Canvas/MainPanel"));
    EXPECT_TRUE(shown("Canvas/modeSelection"));
    ASSERT_TRUE(click(std::string("Canvas/modeSelection/Cards/") + m.button));
    EXPECT_EQ(Store::getInt("mode"), mode);
    // The space before "_MainMenu" is part of the event name.
    EXPECT_EQ(Analytics::takeRecentEvents(),
              (std::vector<std::string>{"level_started_Play _MainMenu", m.event}));
    EXPECT_FALSE(shown("Canvas/modeSelection"));
    // Comparing addresses expects exactly the chosen mode's panel to be on and the other four off.
    for (const Mode& other : kModes)
      EXPECT_EQ(shown(std::string("Canvas/") + other.panel), &other == &m) << other.panel;
    EXPECT_EQ(MainMenuHandler::ismultiplayer, mode == 4);
  }
}

TEST_F(MainMenu, MultiFlagLastsUntilTheMenuIsLoadedAgain) {
  load();
  openMode("MultiMode");
  // Back leads to the main screen, which openMode needs because it begins with the play button.
  ASSERT_TRUE(click("Canvas/Multitrack/BackButton"));
  openMode("RampsMode");
  // Still true although Ramps was chosen last: picking another mode does not clear the flag.
  EXPECT_TRUE(MainMenuHandler::ismultiplayer);
  // Back from "next" on the Multi panel: a fresh menu object clears it.
  GamePlayHandler::isnextClick = true;
  // The Ramps choice left 0 here, so the Multi number has to be written back for its panel to
  // open.
  Store::setInt("mode", 4);
  load();
  EXPECT_TRUE(shown("Canvas/Multitrack"));
  EXPECT_FALSE(MainMenuHandler::ismultiplayer);
}

// Back skips the mode selection, although the panel was reached through it.
TEST_F(MainMenu, BackFromALevelPanelGoesToTheMainScreen) {
  load();
  openMode("DeathMode");
  ASSERT_TRUE(click("Canvas/DeathTrack/BackButton"));
  EXPECT_TRUE(shown("Canvas/MainPanel"));
  EXPECT_FALSE(shown("Canvas/modeSelection"));
  EXPECT_FALSE(shown("Canvas/DeathTrack"));
}

TEST_F(MainMenu, EachLevelButtonStartsItsOwnLevel) {
  for (int mode = 0; mode < 5; ++mode) {
    // Higher than any mode's level count, so all its buttons are open.
    Store::setInt(kModes[mode].progressKey, 100);
    for (int i = 0; i < kModes[mode].levels; ++i) {
      // A fresh menu for each level, because choosing one hides the panels and starts the loading.
      load();
      openMode(kModes[mode].button);
      ASSERT_TRUE(click(levelPath(kModes[mode], i))) << kModes[mode].panel << " " << i;
      EXPECT_EQ(Store::getInt("level_number"), i);
    }
  }
}

TEST_F(MainMenu, LockedLevelButtonsDoNothing) {
  load();
  // With no progress stored only index 0 is open, so index 1 is the first locked button.
  EXPECT_FALSE(click(levelPath(kModes[1], 1)));
  EXPECT_FALSE(menu().isloading);
}

TEST_F(MainMenu, ChosenLevelLoadsTheGameplaySceneAfterFiveSeconds) {
  // Opens levels 0 to 7, which includes the one clicked below.
  Store::setInt("compare2", 7);
  load();
  openMode("ImpossibleMode");
  ASSERT_TRUE(click(levelPath(kModes[1], 6)));
  EXPECT_EQ(Store::getInt("level_number"), 6);
  EXPECT_TRUE(menu().isloading);
  EXPECT_TRUE(shown("Canvas/LoadingPanel"));
  for (const Mode& m : kModes) EXPECT_FALSE(shown(std::string("Canvas/") + m.panel));

  runSeconds(4.9);
  EXPECT_EQ(world.sceneName(), "Stunt_MainMenu");
  // The bar gains 4 per second, so 4.9 seconds give about 19.6.
  EXPECT_NEAR(menu().loadingbar->value(), 4.9f * 4, 0.1f);
  // Brings the total to 5.1 seconds, just past the switch.
  runSeconds(0.2);
  EXPECT_EQ(world.sceneName(), "Stunt_GamePlay");
}

TEST_F(MainMenu, LoadingStandsStillWhileTheGameIsPaused) {
  load();
  menu().LevelSelection(0);
  // Must come after load, since the menu's start sets the time scale back to 1.
  Time::setTimeScale(0);
  // Twice the time a running game needs to change the scene.
  runSeconds(10);
  EXPECT_EQ(world.sceneName(), "Stunt_MainMenu");
  EXPECT_EQ(menu().loadingbar->value(), 0.0f);
}

TEST_F(MainMenu, SoundToggleSwapsFacesAndVolume) {
  load();
  // The names read crosswise: soundoffbtn is the face shown while the sound is on, and a click on
  // it turns the sound off.
  const std::string on = "Canvas/MainPanel/SoundButton/soundoffbtn";
  const std::string off = "Canvas/MainPanel/SoundButton/soundonbtnb";
  ASSERT_TRUE(click(on));
  EXPECT_EQ(Store::getFloat("sound"), 0.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_FALSE(shown(on));
  EXPECT_TRUE(shown(off));
  ASSERT_TRUE(click(off));
  EXPECT_EQ(Store::getFloat("sound"), 1.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(shown(on));
  EXPECT_FALSE(shown(off));
}

// A stored 0.4 reaches the listener unchanged, but the toggle treats it as on and goes to 0, not
// up to 1.
TEST_F(MainMenu, AnySoundValueButZeroCountsAsOn) {
  Store::setInt("First", 1);
  Store::setFloat("sound", 0.4f);
  load();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
  menu().soundfun();
  EXPECT_EQ(Store::getFloat("sound"), 0.0f);
}

TEST_F(MainMenu, QuitDialogAsksAndQuits) {
  load();
  ASSERT_TRUE(click("Canvas/MainPanel/QuitButton"));
  EXPECT_FALSE(shown("Canvas/MainPanel"));
  EXPECT_TRUE(shown("Canvas/QuitPanel"));
  ASSERT_TRUE(click("Canvas/QuitPanel/Dialog/NoButton"));
  EXPECT_TRUE(shown("Canvas/MainPanel"));
  EXPECT_FALSE(shown("Canvas/QuitPanel"));
  // No only closes the dialog; the request to quit has to wait for Yes.
  EXPECT_FALSE(world.quitRequested());
  ASSERT_TRUE(click("Canvas/MainPanel/QuitButton"));
  ASSERT_TRUE(click("Canvas/QuitPanel/Dialog/YesButton"));
  EXPECT_TRUE(world.quitRequested());
  // The second Exit event shows that the quit button still works after the dialog was declined.
  EXPECT_EQ(Analytics::takeRecentEvents(),
            (std::vector<std::string>{
                "level_started_Exit _MainMenu", "level_started_Exit_No_MainMenu",
                "level_started_Exit _MainMenu", "level_started_Exit_Yes_MainMenu"}));
}

TEST_F(MainMenu, StoreLinksComeFromTheSettings) {
  // The paths must be set first, because loadSettings reads the packaged settings through them.
  Application::setPaths(SKYWAY_ASSETS, {});
  std::string why;
  ASSERT_TRUE(Application::loadSettings(&why)) << why;
  load();
  ASSERT_TRUE(click("Canvas/MainPanel/RateButton"));
  // Compared with the loaded setting, so a new address needs no change here; the next check pins
  // only its beginning.
  EXPECT_EQ(Application::openedLinks().back(), Application::setting("rateUsUrl"));
  EXPECT_EQ(Application::openedLinks().back().rfind("market://details?id=", 0), 0u);
  ASSERT_TRUE(click("Canvas/MainPanel/MoreAppsButton"));
  EXPECT_EQ(Application::openedLinks().back(), Application::setting("moreAppsUrl"));

  // Changed while the menu is already running, which shows that rateUs looks the link up when
  // called instead of keeping it from the start.
  Application::setSettings({{"rateUsUrl", "https://example.org/rate"}});
  menu().rateUs();
  EXPECT_EQ(Application::openedLinks().back(), "https://example.org/rate");
  EXPECT_EQ(
      Analytics::takeRecentEvents(),
      (std::vector<std::string>{"level_started_Rate _MainMenu", "level_started_More _MainMenu",
                                "level_started_Rate _MainMenu"}));
}

// With isnextClick set, the stored mode picks the panel. For 5 and -1 no level panel opens, yet
// the main screen stays hidden as well.
TEST_F(MainMenu, NextReopensThePanelOfTheStoredMode) {
  struct Case {
    int mode;
    const char* panel;  // nullptr: no panel shown
  } cases[] = {{0, "Ramptrack"},  {1, "Impossibletrack"}, {2, "DeathTrack"}, {3, "Galaxytrack"},
               {4, "Multitrack"}, {5, nullptr},           {-1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    GamePlayHandler::isnextClick = true;
    Store::setInt("mode", c.mode);
    load();
    EXPECT_FALSE(shown("Canvas/MainPanel"));
    for (const Mode& m : kModes)
      EXPECT_EQ(shown(std::string("Canvas/") + m.panel), c.panel && std::string(c.panel) == m.panel)
          << m.panel;
    // The menu reads the flag without clearing it, so it would still apply to a later load.
    EXPECT_TRUE(GamePlayHandler::isnextClick);
  }
  // After "home" the menu opens on its main screen.
  GamePlayHandler::isnextClick = false;
  load();
  EXPECT_TRUE(shown("Canvas/MainPanel"));
  EXPECT_FALSE(shown("Canvas/Galaxytrack"));
}

TEST_F(MainMenu, LoadingHideTakesTheVeilAwayAfterTwoSeconds) {
  load();
  // The veil is off after a load, so it is turned on here to give the routine something to hide.
  at("Canvas/addloading").setActive(true);
  ASSERT_TRUE(menu().startRoutine("loadinghide"));
  runSeconds(1.9);
  EXPECT_TRUE(shown("Canvas/addloading"));
  // The checks at 1.9 and 2.1 seconds enclose the two-second wait.
  runSeconds(0.2);
  EXPECT_FALSE(shown("Canvas/addloading"));
}

TEST_F(MainMenu, FirstScreenGoesOnToTheMenuAfterItsSplash) {
  Store::setInt("ConsentAd", 1);  // consent given on an earlier start: only the splash
  load("Stunt_Start");
  runSeconds(5.9);
  EXPECT_EQ(world.sceneName(), "Stunt_Start");
  // 5.9 and 6.1 seconds enclose a splash of about six seconds.
  runSeconds(0.2);
  EXPECT_EQ(world.sceneName(), "Stunt_MainMenu");
  // Build indices count from 0, so the menu is the second scene in the list.
  EXPECT_EQ(world.sceneBuildIndex(), 1);
}
