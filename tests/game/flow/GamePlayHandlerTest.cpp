/*
 * Calls the handler's panel controls directly and checks what follows from them: panels, time
 * scale, volume, stored level and coins, and the events sent. Except for the first test, which
 * needs only an empty world, they run on the generated scene of GamePlayFixture. A scene load
 * asked for by a control is applied at the end of a frame, so the tests run two frames before
 * looking, and call handler() afresh because the component belongs to the scene. Reading events()
 * or logLines() also empties them, which is why leftovers are drained before the step under test.
 */
#include <gtest/gtest.h>

#include <limits>

#include "GamePlayFixture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/anim/Animator.h"
#include "game/flow/GamePlayHandler.h"
#include "packages/vehicles/DrivingButtons.h"

using flow_tests::GamePlayFixture;

TEST(GamePlayHandlerFlags, DrivingButtonsCloseTheSettingsDrawerFlag) {
  engine::World world;
  auto* buttons = world.createObject("Controls")->addComponent<engine::vehicles::DrivingButtons>();
  for (auto change : {&engine::vehicles::DrivingButtons::ChangeCamera,
                      &engine::vehicles::DrivingButtons::ChangeControlType}) {
    // Set again for each method, so the second cannot pass on what the first one cleared.
    GamePlayHandler::tfunction = true;
    (buttons->*change)();
    EXPECT_FALSE(GamePlayHandler::tfunction);
  }
  EXPECT_FALSE(GamePlayHandler::isnextClick);  // false at process start
}

// ---- the panel controls on the gameplay scene ----

class GameplayControls : public GamePlayFixture {
 protected:
  /// The level object of `level` in mode `mode` is on.
  bool levelOn(int mode, int level) {
    // Follows the path scheme the fixture writes. It reads the level object's own switch, so the
    // state of its parents plays no part.
    return shown("Levels/Mode" + std::to_string(mode) + "/L" + std::to_string(level));
  }
  /// Loads the level and drops the set-up's own event, so only the controls' events remain.
  void start(int mode, int level) {
    // load() clears older events, then loads and runs one frame; what that start sends is dropped
    // by the next call.
    load(mode, level);
    events();
  }
};

TEST_F(GameplayControls, PauseMutesAndHidesTheControlsResumeBringsThemBack) {
  start(0, 3);
  engine::Time::setTimeScale(0.4f);  // inside a slow-motion section
  // Switched on by hand so that hiding it in OnPause, and bringing it back in OnResume, are real
  // changes.
  handler().RcPanel->setActive(true);
  handler().OnPause();
  EXPECT_EQ(events(), std::vector<std::string>{"level_started_GamePlay_Pause_pause"});
  EXPECT_FALSE(shown("Canvas/RcPanel"));
  EXPECT_FALSE(shown("Canvas/bikepanel"));
  EXPECT_TRUE(shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.4f) << "the pause keeps the time scale";

  handler().OnResume();
  // The pause event was taken by the earlier events() call, so an empty list means resuming sends
  // none.
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(shown("Canvas/RcPanel"));
  EXPECT_FALSE(shown("Canvas/bikepanel"));
  EXPECT_FALSE(shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  // Resuming sets the scale to 1; the 0.4 from before the pause does not come back.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameplayControls, RestartSetsTheSameLevelUpAgain) {
  start(1, 7);
  // Kept only to compare addresses after the reload, never to be used as an object, since its
  // scene has been replaced by then.
  GamePlayHandler* before = &handler();
  handler().PausePanel->setActive(true);
  engine::Time::setTimeScale(0);
  handler().OnRestart();
  // Compared letter for letter, so the spelling here has to stay the same as in the handler.
  EXPECT_EQ(events(), std::vector<std::string>{"level_started_GamePlay_Pause_Restrart"});
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  frame();  // the load is applied at the end of the frame
  frame();
  EXPECT_NE(&handler(), before);
  EXPECT_FALSE(shown("Canvas/PausePanel"));
  EXPECT_TRUE(levelOn(1, 7));
  // A plain restart leaves the stored level alone, unlike OnCompleteRestart, which takes one off.
  EXPECT_EQ(engine::Store::getInt("level_number"), 7);
}

TEST_F(GameplayControls, ReplayAfterACompletionStepsTheLevelBack) {
  start(0, 4);  // level 3 was completed, which stepped the stored level on
  engine::Time::setTimeScale(0);
  handler().OnCompleteRestart();
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(engine::Store::getInt("level_number"), 3);
  frame();
  frame();
  EXPECT_TRUE(levelOn(0, 3));
  EXPECT_FALSE(levelOn(0, 4));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the new scene's start runs the game again";

  // Never below the first level, whatever the store holds: the replay then sets up the
  // first level instead of a scene without a track (or, from the bottom of the range, the
  // last level of all).
  for (int stored : {0, -1, -7, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(stored);
    // Written over the 0 left by the previous round, so every value meets the control unaltered by
    // the one before.
    engine::Store::setInt("level_number", stored);
    handler().OnCompleteRestart();
    EXPECT_EQ(engine::Store::getInt("level_number"), 0);
    frame();
    frame();
    EXPECT_TRUE(levelOn(0, 0));
    for (int i = 1; i < 25; ++i) EXPECT_FALSE(levelOn(0, i)) << i;
  }
}

TEST_F(GameplayControls, NextOpensTheModesLevelPanelAndHomeTheMainScreen) {
  engine::Store::setInt("First", 1);
  start(3, 2);
  handler().OnNext();
  EXPECT_EQ(events(), std::vector<std::string>{"level_started_GamePlay_Pause_next"});
  // The flag is static, so it outlives the scene change; with it set the menu comes up on the
  // level panel of mode 3 instead of the main one.
  EXPECT_TRUE(GamePlayHandler::isnextClick);
  frame();
  frame();
  EXPECT_EQ(world.sceneName(), "Stunt_MainMenu");
  EXPECT_TRUE(shown("Canvas/Galaxytrack"));
  EXPECT_FALSE(shown("Canvas/MainPanel"));

  start(3, 2);  // a level started from that panel
  EXPECT_TRUE(GamePlayHandler::isnextClick) << "the flag lasts until home";
  engine::Time::setTimeScale(0);
  handler().OnHome();
  EXPECT_TRUE(events().empty());
  // With the flag cleared, the same menu scene opens on its main panel, as checked two frames
  // later.
  EXPECT_FALSE(GamePlayHandler::isnextClick);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  frame();
  frame();
  EXPECT_EQ(world.sceneName(), "Stunt_MainMenu");
  EXPECT_TRUE(shown("Canvas/MainPanel"));
  EXPECT_FALSE(shown("Canvas/Galaxytrack"));
}

TEST_F(GameplayControls, TheSettingsDrawerTogglesAndTheDrivingButtonsCloseItsFlag) {
  start(0, 0);
  auto& drawer = *handler().uianim;
  std::vector<bool> open;
  // Three toggles, an odd number, leave the drawer open and the flag set, which is the state the
  // camera part below starts from.
  for (int i = 0; i < 3; ++i) {
    handler().toglee();
    open.push_back(drawer.getBool("Open"));
  }
  EXPECT_EQ(open, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(GamePlayHandler::tfunction);

  // Changing the camera clears the flag only; the drawer still shows open, and the next
  // toggle opens it again instead of closing it.
  auto* buttons = world.createObject("Controls")->addComponent<engine::vehicles::DrivingButtons>();
  buttons->ChangeCamera();
  EXPECT_TRUE(drawer.getBool("Open"));
  handler().toglee();
  EXPECT_TRUE(drawer.getBool("Open"));
  EXPECT_TRUE(GamePlayHandler::tfunction);
}

TEST_F(GameplayControls, EachVideoRewardAdds2000CoinsAndTheLabelShowsThemInTheSameFrame) {
  // Stored before the scene loads, so the first label check proves that the start reads the
  // balance from the store.
  engine::Store::setInt("cashin", 500);
  start(0, 0);
  EXPECT_EQ(handler().cash->text, " 500");
  handler().rewardvido();
  handler().rewardvido();
  EXPECT_EQ(engine::Store::getInt("cashin"), 4500);
  // The store holds the new sum at once, 500 + 2 * 2000 = 4500, while the label is only read after
  // a frame has run.
  frame();
  EXPECT_EQ(handler().cash->text, " 4500");
  // A label switched off while the balance changes shows the new one when it comes back.
  handler().cash->gameObject().setActive(false);
  // Brings the balance to 6500 while the label's object is off. No frame runs between switching it
  // on and the check, so the text has to be right immediately.
  handler().rewardvido();
  frame();
  handler().cash->gameObject().setActive(true);
  EXPECT_EQ(handler().cash->text, " 6500");
  // Loads the scene again without touching the store, so the balance must survive the reload.
  load();
  EXPECT_EQ(handler().cash->text, " 6500");
}

TEST_F(GameplayControls, CoinsNeverWrapAtEitherEndOfTheRange) {
  constexpr int kTop = std::numeric_limits<int>::max();
  struct Case {
    int before;
    // The sum stops at the top of int: 2147483000 + 2000 would pass 2147483647 and is held there.
    // kTop - 2000 lands exactly on the top, and kTop - 2001 ends one below it, so the limit does
    // not cut in early. At the bottom the reward is simply added.
    int after;
  } cases[] = {{2147483000, kTop},
               {kTop - 2000, kTop},
               {kTop - 2001, kTop - 1},
               {kTop, kTop},
               {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 2000}};
  start(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    engine::Store::setInt("cashin", c.before);
    handler().rewardvido();
    EXPECT_EQ(engine::Store::getInt("cashin"), c.after);
  }
}

TEST_F(GameplayControls, TheLoadingVeilGoesAfterTwoSecondsOfGameTime) {
  start(0, 0);
  handler().startRoutine("loadinghide");
  // Stops just short of the two seconds, so the veil must still be up.
  runSeconds(1.9);
  EXPECT_TRUE(shown("Canvas/addloading"));
  engine::Time::setTimeScale(0);
  // By frame time 4.9 s have now passed, but at scale 0 none of these three count. The 0.2 s that
  // follow bring the game time to about 2.1 s, past the limit.
  runSeconds(3);
  EXPECT_TRUE(shown("Canvas/addloading"));
  engine::Time::setTimeScale(1);
  runSeconds(0.2);
  EXPECT_FALSE(shown("Canvas/addloading"));
}

TEST_F(GameplayControls, TheMessagesAreHiddenTogether) {
  start(0, 0);
  handler().PurchasedText->setActive(true);
  handler().LowCashText->setActive(true);
  handler().textoff();
  EXPECT_FALSE(shown("Canvas/PurchasedText"));
  EXPECT_FALSE(shown("Canvas/LowCashText"));
}

TEST_F(GameplayControls, TheDeathModeFailShowsThePanelAndLeavesTimeAndSound) {
  start(2, 0);
  // Neither 0 nor 1, so a fail that stopped or restored time would be noticed.
  engine::Time::setTimeScale(0.4f);
  engine::AudioListener::setVolume(1);
  handler().RcPanel->setActive(true);
  // Empties the log, so the comparison below sees only what the fail itself writes.
  logLines();
  GamePlayHandler::inst->NewLevelFail();
  EXPECT_TRUE(shown("Canvas/FailPanel"));
  EXPECT_FALSE(shown("Canvas/RcPanel")) << "the keys stop with the driving controls";
  EXPECT_EQ(logLines(), std::vector<std::string>{"info: level fails"});
  EXPECT_EQ(engine::Time::timeScale(), 0.4f);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(GameplayControls, ControlIsGrantedToEveryModelEachFrameAndTheCameraPullInGoesToTheOneInUse) {
  // Selects model 3 as the one in use, and has to be stored before the scene starts.
  engine::Store::setInt("MNum", 3);
  start(0, 0);
  auto controller = [&](int i) {
    return at("Showroom/Model" + std::to_string(i)).getComponent<engine::vehicles::CarController>();
  };
  // Cleared on all 27 models, the fixture's default number, so one frame has to grant control
  // again to the whole list, including models that are not the one in use.
  for (int i = 0; i < 27; ++i) controller(i)->canControl = false;
  frame();
  for (int i = 0; i < 27; ++i) EXPECT_TRUE(controller(i)->canControl) << "model " << i;

  handler().cameraReverse();
  // Checks the others as well: the flag must be set on model 3 and stay off on the remaining 26.
  for (int i = 0; i < 27; ++i) EXPECT_EQ(controller(i)->camreverser, i == 3) << "model " << i;
}
