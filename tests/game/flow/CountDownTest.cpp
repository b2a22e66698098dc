/*
 * Runs a CountDown in a small JSON scene and follows its text, panel, sound and time scale frame
 * by frame. A test calls load() first, which fills the fixture's pointers, then frame(), which
 * advances the world by 1/60 s and adds the same step to elapsed. The time scale is shared by the
 * whole process, so tests that change it set it back to 1 at their end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/ui/Text.h"
#include "game/flow/CountDown.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

// A start panel as a gameplay scene would hold it; the panel starts hidden so the test sees
// the countdown show it.
std::string sceneWithStart(float timeLeft) {
  // The JSON is cut in two around timeLeft, the one value that varies. The names given to the
  // CountDown must match the objects above it, with "StartingPanel/Count" a path from parent to
  // child.
  return R"({"objects": [
    {"name": "StartingPanel", "active": false, "children": [
      {"name": "Count", "components": [{"type": "Text", "text": "", "fontSize": 60}]}]},
    {"name": "Beep", "components": [{"type": "AudioSource", "enabled": false, "clip": "countdown"}]},
    {"name": "Starter", "components": [{"type": "CountDown", "timeLeft": )" +
         std::to_string(timeLeft) + R"(,
      "audio": "Beep", "StartingPanel": "StartingPanel", "text": "StartingPanel/Count"}]}]})";
}

class CountDownPanel : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }

  void load(float timeLeft) {
    std::string why;
    ASSERT_TRUE(
        world.loadSceneFromJson(nlohmann::json::parse(sceneWithStart(timeLeft)), "Start", &why))
        << why;
    countDown = world.findObject("Starter")->getComponent<CountDown>();
    // The panel is still inactive here, so the lookup passes false where the other objects use the
    // default; its text is then reached through the panel's transform.
    panel = world.findObject("StartingPanel", false);
    text = panel->transform().find("Count")->gameObject().getComponent<Text>();
    audio = world.findObject("Beep")->getComponent<AudioSource>();
  }

  void frame() {
    world.runFrame(kFrame);
    elapsed += kFrame;
  }

  static constexpr double kFrame = 1.0 / 60;
  World world;
  CountDown* countDown = nullptr;
  GameObject* panel = nullptr;
  Text* text = nullptr;
  AudioSource* audio = nullptr;
  // Sums the steps handed to runFrame, so it keeps growing even while the time scale is 0.
  double elapsed = 0;
};

}  // namespace

TEST_F(CountDownPanel, CountsFourDownToGoThenPutsThePanelAway) {
  load(4);
  std::vector<std::string> shownTexts;
  double goAt = -1, hiddenAt = -1;
  // The panel should go after about 4.29 + 1 = 5.29 s; the limit of 8 only ends the loop if it
  // never does.
  while (elapsed < 8) {
    frame();
    // Comparing doubles for equality works here: after one frame elapsed is 0 + kFrame, exactly
    // kFrame.
    if (elapsed == kFrame) {
      EXPECT_TRUE(panel->activeSelf());
      EXPECT_TRUE(audio->enabled());
    }
    if (!panel->activeSelf()) {
      hiddenAt = elapsed;
      break;
    }
    // Stores a text only when it differs from the last one, so hundreds of frames shrink to the
    // five entries compared below.
    if (shownTexts.empty() || shownTexts.back() != text->text) shownTexts.push_back(text->text);
    if (goAt < 0 && text->text == "GO") {
      goAt = elapsed;
      EXPECT_EQ(text->fontSize, 100);
    }
  }
  EXPECT_EQ(shownTexts, (std::vector<std::string>{"4", "3", "2", "1", "GO"}));
  // 4 - 0.7 t < 1 from t = 3 / 0.7 on.
  EXPECT_NEAR(goAt, 3 / 0.7, 2 * kFrame);
  EXPECT_NEAR(hiddenAt - goAt, 1.0, 2 * kFrame);
  EXPECT_FALSE(text->gameObject().activeSelf());
  EXPECT_FALSE(audio->enabled());
  EXPECT_FALSE(countDown->enabled());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(CountDownPanel, ExactHalvesShowTheEvenNeighbour) {
  load(300);
  Time::setTimeScale(0);  // the count stands still, so each value is shown as set
  // A count exactly between two numbers goes to the even one: 2.5 shows 2 and 3.5 shows 4. The
  // cases 2.49 and 2.51 show that other values go to the nearest number.
  struct Case {
    float count;
    const char* shows;
  } cases[] = {{2.5f, "2"}, {3.5f, "4"}, {1.5f, "2"}, {2.49f, "2"}, {2.51f, "3"}, {300, "300"}};
  for (const Case& c : cases) {
    countDown->timeLeft = c.count;
    frame();
    EXPECT_EQ(text->text, c.shows) << c.count;
  }
  Time::setTimeScale(1);
}

TEST_F(CountDownPanel, StartBelowOneShowsGoInTheFirstFrame) {
  load(0.5f);
  frame();
  EXPECT_EQ(text->text, "GO");
  EXPECT_EQ(text->fontSize, 100);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(CountDownPanel, LaterTimerCallsKeepSettingTheTimeScaleBackToOne) {
  load(0.5f);
  frame();
  ASSERT_TRUE(panel->activeSelf());
  while (panel->activeSelf() && elapsed < 3) frame();
  ASSERT_FALSE(panel->activeSelf());
  // A value the countdown does not set itself, so a return to 1 within the next frames must come
  // from a timer call still pending after the panel has gone.
  Time::setTimeScale(0.3f);
  for (int i = 0; i < 4 && Time::timeScale() != 1.0f; ++i) frame();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Once the requests made while "GO" showed have all come due, nothing resets it any more.
  while (world.isInvoking(*countDown) && elapsed < 6) frame();
  // With no call pending, the same value has to survive two more frames.
  Time::setTimeScale(0.3f);
  frame();
  frame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  Time::setTimeScale(1);
}
