// The console's commands: what they do and print.
#include <cmath>

#include "ConsoleFixture.h"
#include "engine/console/ConsoleExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/scene/anim/Animator.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/services/analytics/Analytics.h"

namespace testing_support {
namespace {

TEST_F(ConsoleTest, ClickRunsTheButtonOnlyWhenItIsShownAndInteractable) {
  // The counter starts at 3, so 4 means that exactly one of the three clicks reached its button.
  // An ignored click is an answer, not an error, and leaves the exit status at 0.
  EXPECT_EQ(run("click ConsoleGadget.levels[0]\n"  // L0: shown, interactable
                "click ConsoleGadget.levels[1]\n"  // L1: not interactable
                "click Button@Inner\n"             // active itself, but its parent is off
                "get ConsoleGadget.count\n"),
            "clicked\nignored\nignored\n4\n");
  EXPECT_EQ(console.exitStatus(), 0);
}

TEST_F(ConsoleTest, CallRunsOperationsWithAnOptionalIntegerAndRoutinesByName) {
  // 3 + 1 + 10 gives 14, and the routine adds its 100 only after a frame has run. The object name
  // "v1.2" holds a dot itself, so the reference cannot simply be split at its first dot; its
  // counter goes from 12 to 10.
  EXPECT_EQ(run("call ConsoleGadget.Bump\n"
                "call ConsoleGadget.Add 10\n"
                "call ConsoleGadget@v1.2.Add -2\n"
                "call ConsoleGadget.Later\n"
                "get ConsoleGadget.count\n"
                "frames 1\n"
                "get ConsoleGadget.count\n"
                "get ConsoleGadget@v1.2.count\n"),
            "14\n114\n10\n");
  EXPECT_EQ(run("call ConsoleGadget.Nope\n"
                "call ConsoleGadget.Add ten\n"
                "call ConsoleGadget\n"),
            "error: ConsoleGadget has no operation 'Nope'\n"
            "error: bad argument 'ten'\n"
            "error: 'ConsoleGadget' names no operation\n");
}

TEST_F(ConsoleTest, FramesRunAndFpsSetHowManyFramesRunAndTheirRealTime) {
  struct Step {
    const char* script;
    long long frames;  // frames run by the step
    double seconds;    // real time they took
  };
  // The frame rate set in one row holds for the rows after it: `frames 3` takes 0.1 s because the
  // row before chose 30 per second. Spans that are not whole frames, 0.05 s at 30 and 0.0015 s at
  // 1000, are both 1.5 frames and run 2.
  const Step steps[] = {
      {"frames 5\n", 5, 5 / 60.0}, {"frames 0\n", 0, 0},
      {"run 0.1\n", 6, 0.1},       {"run 0\n", 0, 0},
      {"run 1\n", 60, 1},          {"fps 30\nrun 0.05\n", 2, 2 / 30.0},
      {"frames 3\n", 3, 0.1},      {"fps 1000\nrun 0.0015\n", 2, 0.002},
  };
  for (const Step& s : steps) {
    long long before = world.frameCount();
    double realBefore = world.realTime();
    EXPECT_EQ(run(s.script), "") << s.script;
    EXPECT_EQ(world.frameCount() - before, s.frames) << s.script;
    // The time is that of the whole frames run, not the time asked for: 0.0015 s becomes 0.002 s.
    EXPECT_NEAR(world.realTime() - realBefore, s.seconds, 1e-9) << s.script;
  }
  // One update per frame, over all the steps together.
  EXPECT_EQ(gadget(world).updates, world.frameCount());
  EXPECT_EQ(run("frames -1\nframes two\nrun -1\nrun soon\nfps 0\nfps -5\nframes\n"),
            "error: bad frame count '-1': out of range (0 to 2147483647)\n"
            "error: bad frame count 'two'\n"
            "error: bad seconds '-1': out of range (0 to 86400)\n"
            "error: bad seconds 'soon'\n"
            "error: bad frame rate '0': out of range (1 to 10000)\n"
            "error: bad frame rate '-5': out of range (1 to 10000)\n"
            "error: missing frame count\n");
}

TEST_F(ConsoleTest, FrameCountsBeyondWhatFramesTakesAreErrorsNotOverflows) {
  // Each of these asks for more frames than a whole integer holds, so none may run any, and
  // a refused frame rate leaves the one in use.
  EXPECT_EQ(run("run 1e300\nrun 35791395\nuntil ConsoleGadget.panel 1e300\nfps 1e300\n"
                "run 1e300\n"),
            "error: bad seconds '1e300': out of range (0 to 86400)\n"
            "error: bad seconds '35791395': out of range (0 to 86400)\n"
            "error: bad seconds '1e300': out of range (0 to 86400)\n"
            "error: bad frame rate '1e300': out of range (1 to 10000)\n"
            "error: bad seconds '1e300': out of range (0 to 86400)\n");
  EXPECT_EQ(world.frameCount(), 0);
  EXPECT_EQ(run("run 1\n"), "");
  // Sixty frames for one second show that the refused `fps` left the rate at 60.
  EXPECT_EQ(world.frameCount(), 60);
}

TEST_F(ConsoleTest, UntilRunsFramesUntilTheObjectIsSwitchedOnOrTheTimeIsUp) {
  // The gadget switches its panel on in its 30th update, which at 60 frames per second is the 0.5
  // s printed below.
  gadget(world).revealAtUpdate = 30;
  EXPECT_EQ(run("until ConsoleGadget.panel 2\n"), "true 0.5\n");
  EXPECT_EQ(world.frameCount(), 30);
  // Already on: no frame runs.
  EXPECT_EQ(run("until ConsoleGadget.panel 2\n"), "true 0\n");
  EXPECT_EQ(world.frameCount(), 30);
  // Its own flag counts, not its parents': Inner is on inside a switched-off drawer.
  EXPECT_EQ(run("until Button@Inner 1\n"), "true 0\n");
  // The gadget compares its update count for equality, and that moment has passed, so the panel
  // stays off and the wait runs out. 0.25 s is 15 frames, which brings the count from 30 to 45.
  world.findObject("Panel", false)->setActive(false);
  EXPECT_EQ(run("until ConsoleGadget.panel 0.25\n"), "false\n");
  EXPECT_EQ(world.frameCount(), 45);
  // Both the null entry and the bad time are found before a frame runs, so the count below is
  // still 45.
  EXPECT_EQ(run("until ConsoleGadget.levels[2] 1\nuntil ConsoleGadget.panel later\n"),
            "error: 'ConsoleGadget.levels[2]' is null\nerror: bad seconds 'later'\n");
  EXPECT_EQ(world.frameCount(), 45);
}

TEST_F(ConsoleTest, UntilFindsWhatItNamesAgainOnlyOnceTheOldOneIsGone) {
  // The gadget's object is off; the scene the load brings has its own, switched on. The
  // reference is held while its component lasts and looked for again once the load has
  // destroyed it, so the wait ends on the first frame of the new scene.
  world.findObject("Gadget", false)->setActive(false);
  EXPECT_EQ(run("until ConsoleGadget 0.1\n"), "false\n");
  long long before = world.frameCount();
  EXPECT_EQ(
      run("load Console_Other\nuntil ConsoleGadget 1\nscene\n"),
      "true " + engine::mathf::formatFloat(static_cast<float>(1 / 60.0)) + "\nConsole_Other\n");
  EXPECT_EQ(world.frameCount() - before, 1);
}

TEST_F(ConsoleTest, LoadReplacesTheSceneAtTheEndOfTheNextFrame) {
  // `load` only asks for the change: the `scene` right after it still prints the old name, and the
  // new one appears once a frame has run. The sky changes along with the scene.
  EXPECT_EQ(run("scene\nsky\nload 1\nscene\nframes 1\nscene\nsky\nload Console_Unit\nframes 1\n"
                "scene\n"),
            "Console_Unit\nUnit_Sky\nConsole_Unit\nConsole_Other\nOther_Sky\nConsole_Unit\n");
  // Scenes are found by their name in the build list, so a path that leads to an existing scene
  // file is refused too.
  EXPECT_EQ(run("load 2\nload Nowhere\nload ../unit/Console_Unit\nload\n"),
            "error: no scene at build index 2\n"
            "error: no scene named 'Nowhere'\n"
            "error: no scene named '../unit/Console_Unit'\n"
            "error: missing scene name or index\n");
}

TEST_F(ConsoleTest, StoreReadsAndWritesEachKind) {
  // Keys that were never set read as 0, 0 and an empty line. The text value is the rest of the
  // line, so the two spaces inside it survive.
  EXPECT_EQ(run("store int cashin\n"
                "store float speed\n"
                "store string name\n"
                "store set int cashin 500\n"
                "store set float speed 0.9\n"
                "store set string name Skyway  Stunts\n"
                "store int cashin\n"
                "store float speed\n"
                "store string name\n"),
            "0\n0\n\n500\n0.9\nSkyway  Stunts\n");
  EXPECT_EQ(engine::Store::getInt("cashin"), 500);
  // The last answer shows that the refused `lots` left the stored 500 in place.
  EXPECT_EQ(run("store set int cashin lots\nstore bool x\nstore set int\nstore int cashin\n"),
            "error: bad integer 'lots'\n"
            "error: store type must be int, float or string, not 'bool'\n"
            "error: missing key\n"
            "500\n");
}

TEST_F(ConsoleTest, KeysAndAxesFeedTheInput) {
  EXPECT_EQ(run("key down left shift\nkey down w\naxis Horizontal -0.5\nframes 1\n"), "");
  EXPECT_TRUE(engine::Input::getKey("left shift"));
  EXPECT_TRUE(engine::Input::getKeyDown("w"));
  EXPECT_FLOAT_EQ(engine::Input::getAxis("Horizontal"), -0.5f);
  EXPECT_EQ(run("key up left shift\naxis Horizontal release\nframes 1\n"), "");
  EXPECT_FALSE(engine::Input::getKey("left shift"));
  EXPECT_TRUE(engine::Input::getKeyUp("left shift"));
  EXPECT_FLOAT_EQ(engine::Input::getAxisRaw("Horizontal"), 0);
  // The drive's reset key and a controller's own buttons are there to be held as well.
  EXPECT_EQ(run("key down return\nkey down pad back\nframes 1\n"), "");
  EXPECT_TRUE(engine::Input::getKeyDown("return"));
  EXPECT_TRUE(engine::Input::getKeyDown("pad back"));
  EXPECT_EQ(run("key down enter\nkey press a\nkey down\naxis Pedal 1\naxis Vertical full\n"),
            "error: unknown key 'enter'\n"
            "error: key takes down or up, not 'press'\n"
            "error: missing key name\n"
            "error: unknown axis 'Pedal'\n"
            "error: bad axis value 'full'\n");
}

TEST_F(ConsoleTest, ServiceQueriesPrintOneLineEach) {
  world.setTimeScale(0.4f);
  engine::AudioListener::setVolume(0);
  world.findObject("Rider")->getComponent<engine::Animator>()->setBool("Grounded", true);
  world.findObject("Rider")->getComponent<engine::Animator>()->setFloat("Lean", 0.25f);
  // Recent events are kept for the whole process, so any left by earlier tests are emptied out
  // first.
  engine::Analytics::takeRecentEvents();
  engine::Analytics::logEvent("level_started_Play _MainMenu");
  engine::Analytics::logEvent("say \"hi\"");
  // Reading the events also clears them, hence the empty list from the second query. `log` works
  // the same way below.
  EXPECT_EQ(run("events\nevents\n"), R"(["level_started_Play _MainMenu","say \"hi\""])"
                                     "\n[]\n");
  engine::Log::info("menu opened");
  engine::Log::error("no sound device");
  EXPECT_EQ(run("timescale\nvolume\nparam Animator Grounded\nparam Animator@Rider Lean\n"
                "log\nlog\necho  two  words\necho\n"),
            "0.4\n0\ntrue\n0.25\n"
            R"(["info: menu opened","error: no sound device"])"
            "\n[]\ntwo  words\n\n");
  // The fixture does not reset the listener volume, which is shared by the process, so it is put
  // back here for the tests that follow.
  engine::AudioListener::setVolume(1);
  EXPECT_EQ(run("param Animator Speed\nparam Animator\ntimescale 1 now\n"),
            "error: the animator has no parameter 'Speed'\n"
            "error: missing parameter name\n"
            "error: unexpected 'now'\n");
}

TEST_F(ConsoleTest, CommentsAndBlankLinesAreSkippedAndQuitEndsTheRun) {
  // A carriage return before the newline is not part of the line: `echo one` prints no escape for
  // it, and the comment and blank lines stay silent.
  EXPECT_EQ(run("# a comment\n\n   \n   # indented comment\r\necho one\r\nquit\necho two\n"),
            "one\n");
  EXPECT_TRUE(console.finished());
  EXPECT_EQ(console.exitStatus(), 0);
}

TEST_F(ConsoleTest, UnknownCommandsAreErrors) {
  // `quit` with an extra word is refused like any bad line and does not end the script, so the
  // `echo` after it still answers.
  EXPECT_EQ(run("jump now\nquit please\necho on\n"),
            "error: unknown command 'jump'\nerror: unexpected 'please'\non\n");
  EXPECT_EQ(console.exitStatus(), 1);
}

TEST_F(ConsoleTest, TheGameQuittingEndsTheScript) {
  EXPECT_EQ(run("echo before\nframes 1\n"), "before\n");
  // The request comes from the world, not from a `quit` line; the next script must then run none
  // of its lines.
  world.requestQuit();
  EXPECT_EQ(run("echo after\n"), "");
  EXPECT_TRUE(console.finished());
}

/// Empties the extension slots for a test (subsystems linked in may have filled them) and
/// puts them back after it.
class ConsoleExtensionTest : public ConsoleTest {
 protected:
  // `saved_` is a copy taken before the slots are cleared. The destructor puts it back even when a
  // check in the test fails.
  ConsoleExtensionTest() : saved_(engine::ConsoleExtensions::global()) {
    engine::ConsoleExtensions::global() = {};
  }
  ~ConsoleExtensionTest() override { engine::ConsoleExtensions::global() = saved_; }

 private:
  engine::ConsoleExtensions saved_;
};

TEST_F(ConsoleExtensionTest, LaterSubsystemsAnswerThroughTheirSlots) {
  EXPECT_EQ(run("autopilot on\nplace ConsoleGadget 1 2 3\nscreenshot shot.png\n"),
            "error: not available yet\nerror: not available yet\nerror: not available yet\n");
  auto& slots = engine::ConsoleExtensions::global();
  // The slots below refer to this local list, which is gone when the test body ends; after that
  // they must not be called, and the fixture's destructor replaces them.
  std::vector<std::string> calls;
  slots.autopilot = [&](bool on, std::string*) {
    calls.push_back(on ? "autopilot on" : "autopilot off");
    return true;
  };
  // Fills in a reason even when it succeeds, so the test also shows that the console goes by the
  // returned value and not by the text. With a yaw it returns false and the reason is printed.
  slots.place = [&](engine::GameObject& object, engine::Vector3 p, std::optional<float> yaw,
                    std::string* why) {
    calls.push_back("place " + object.name() + " " + std::to_string(p.x + p.y + p.z) +
                    (yaw ? " yaw " + std::to_string(*yaw) : ""));
    *why = "no rigid body";
    return !yaw;
  };
  slots.screenshot = [&](const std::filesystem::path& file, std::string*) {
    calls.push_back("shot " + file.string());
    return true;
  };
  EXPECT_EQ(run("autopilot off\nautopilot sideways\nplace ConsoleGadget.panel 1 2 3\n"
                "place ConsoleGadget.panel 1 2 3 90\nplace ConsoleGadget.panel 1 y 3\n"
                "screenshot out/my shot.png\n"),
            "error: autopilot takes on or off, not 'sideways'\n"
            "error: no rigid body\n"
            "error: bad y 'y'\n");
  // Four calls for six lines: the word `sideways` and the coordinate `y` are refused before a slot
  // is reached. The file name keeps its space, and 6.000000 is the sum 1 + 2 + 3.
  EXPECT_EQ(calls, (std::vector<std::string>{"autopilot off", "place Panel 6.000000",
                                             "place Panel 6.000000 yaw 90.000000",
                                             "shot out/my shot.png"}));
}

}  // namespace
}  // namespace testing_support
