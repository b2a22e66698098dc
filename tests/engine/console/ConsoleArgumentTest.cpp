// The console's argument rules: a missing, extra or unusable argument is one error line and
// the command does nothing; large numbers that are fair are taken whole.
#include <filesystem>
#include <fstream>
#include <streambuf>

#include "ConsoleFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ui/Text.h"
#include "support/ScratchFolder.h"

namespace testing_support {
namespace {

TEST_F(ConsoleTest, BadArgumentsAreOneErrorLineAndChangeNothing) {
  const std::string kIntRange = "out of range (-2147483648 to 2147483647)";
  // The form of a number counts as well as its value: 2.0 and 1e10 are refused for integer fields
  // as not whole. Limits differ by command, so 1e9 is too large as a frame rate while 3000000000
  // fails as a frame count for passing 2147483647.
  const Case cases[] = {
      {"call ConsoleGadget.Bump 5", "error: Bump takes no argument"},
      {"call ConsoleGadget.Add", "error: Add takes an integer argument"},
      {"call ConsoleGadget.Add 1 2", "error: unexpected '2'"},
      {"call ConsoleGadget.Add 1.5", "error: bad argument '1.5': not a whole number"},
      {"call ConsoleGadget.Add 3000000000",
       "error: bad argument '3000000000': out of range (-2147483648 to 2147483647)"},
      {"call ConsoleGadget.Add nan", "error: bad argument 'nan'"},
      {"call ConsoleGadget.Later 1", "error: Later is a routine and takes no argument"},
      {"frames 3000000000", "error: bad frame count '3000000000': out of range (0 to 2147483647)"},
      {"frames 1.5", "error: bad frame count '1.5': not a whole number"},
      {"frames 1 2", "error: unexpected '2'"},
      {"run 1e300", "error: bad seconds '1e300': out of range (0 to 86400)"},
      {"run 86401", "error: bad seconds '86401': out of range (0 to 86400)"},
      {"run nan", "error: bad seconds 'nan': not finite"},
      {"run inf", "error: bad seconds 'inf': not finite"},
      {"run", "error: missing seconds"},
      {"fps 1e9", "error: bad frame rate '1e9': out of range (1 to 10000)"},
      {"fps 0.5", "error: bad frame rate '0.5': out of range (1 to 10000)"},
      {"fps nan", "error: bad frame rate 'nan': not finite"},
      {"until ConsoleGadget.panel 1e20", "error: bad seconds '1e20': out of range (0 to 86400)"},
      {"set ConsoleGadget.speed nan", "error: cannot set this field from 'nan': not finite"},
      {"set ConsoleGadget.speed -inf", "error: cannot set this field from '-inf': not finite"},
      {"set ConsoleGadget.speed 1e30",
       "error: cannot set this field from '1e30': out of range (-1e+12 to 1e+12)"},
      {"set ConsoleGadget.speed", "error: cannot set this field from '': not a number"},
      {"set ConsoleGadget.count 3000000000",
       "error: cannot set this field from '3000000000': out of range (-2147483648 to "
       "2147483647)"},
      {"set ConsoleGadget.count 2.0",
       "error: cannot set this field from '2.0': not a whole number"},
      {"set ConsoleGadget.scores[0] 1e10",
       "error: cannot set this field from '1e10': not a whole number"},
      {"store set int k 3000000000",
       "error: bad integer '3000000000': out of range (-2147483648 to 2147483647)"},
      {"store set float k nan", "error: bad number 'nan': not finite"},
      {"store set float k 1e39", "error: bad number '1e39': out of range (-1e+12 to 1e+12)"},
      {"axis Horizontal inf", "error: bad axis value 'inf': not finite"},
      {"timescale -1", "error: bad time scale '-1': out of range (0 to 100)"},
      {"timescale 1e9", "error: bad time scale '1e9': out of range (0 to 100)"},
      {"timescale nan", "error: bad time scale 'nan': not finite"},
      {"timescale fast", "error: bad time scale 'fast'"},
      {"place ConsoleGadget 1e7 0 0", "error: bad x '1e7': out of range (-1e+06 to 1e+06)"},
      {"place ConsoleGadget 0 0 0 nan", "error: bad yaw 'nan': not finite"},
      {"enable ConsoleGadget maybe", "error: enable takes true or false, not 'maybe'"},
      {"enable ConsoleGadget", "error: missing true or false"},
      {"enable ConsoleGadget.count true",
       "error: 'ConsoleGadget.count' does not refer to a component"},
      {"load 99999999999999999999", "error: no scene at build index 99999999999999999999"},
  };
  // The rows share one world and one console, so a change let through by any row is still there
  // for the checks after the loop.
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string(c.line) + "\n"), std::string(c.printed) + "\n") << c.line;
  // Equality with the number of rows shows that each line counted as one error, neither none nor
  // two.
  EXPECT_EQ(console.errorCount(), static_cast<int>(std::size(cases)));
  // From here on these are the values the scene and the fixture started with; every property a row
  // tried to change is read back.
  EXPECT_EQ(gadget(world).count, 3);
  EXPECT_EQ(gadget(world).speed, 1.5f);
  EXPECT_EQ(gadget(world).scores[0], 1);
  EXPECT_TRUE(gadget(world).enabled());
  EXPECT_EQ(world.frameCount(), 0);
  EXPECT_EQ(console.framesPerSecond(), 60);
  EXPECT_EQ(world.timeScale(), 1);
  // A key that was never written reads as 0, so this shows that the refused `store set` lines
  // stored nothing.
  EXPECT_EQ(engine::Store::getInt("k"), 0);
  EXPECT_EQ(engine::Store::getFloat("k"), 0);
}

TEST_F(ConsoleTest, LargeNumbersThatAreFairAreTakenWhole) {
  // 3000000000 is a multiple of 256, the float step at that size, and prints exactly. 1e12 is not
  // a multiple of its step of 65536, so the nearest float prints as 999999995904. The -1 is
  // -2147483648 + 2147483647.
  EXPECT_EQ(run("set ConsoleGadget.speed 3000000000\nget ConsoleGadget.speed\n"
                "set ConsoleGadget.count 2147483647\nget ConsoleGadget.count\n"
                "set ConsoleGadget.count -2147483648\nget ConsoleGadget.count\n"
                "call ConsoleGadget.Add 2147483647\nget ConsoleGadget.count\n"
                "store set float big 1e12\nstore float big\n"),
            "3000000000\n2147483647\n-2147483648\n-1\n999999995904\n");
  long long before = world.frameCount();
  EXPECT_EQ(run("fps 10000\nrun 0.0001\nfps 1\nrun 2\n"), "");
  // 0.0001 s at 10000 frames per second is one frame, and 2 s at one per second is two, 3
  // together.
  EXPECT_EQ(world.frameCount() - before, 3);
  EXPECT_EQ(console.exitStatus(), 0);
}

TEST_F(ConsoleTest, TimescaleSetsTheScaledTimeAsAComponentWould) {
  EXPECT_EQ(run("timescale 0.5\ntimescale\nframes 6\n"), "0.5\n");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  // Six frames at the default 60 per second take 0.1 s of real time, which the scale of 0.5
  // halves.
  EXPECT_NEAR(world.scaledTime(), 0.05, 1e-6);
  // Frames at scale 0 add no scaled time, and no frame follows the change to 100, so the total
  // below is still 0.05.
  EXPECT_EQ(run("timescale 0\nframes 6\ntimescale\ntimescale 100\ntimescale\n"), "0\n100\n");
  EXPECT_NEAR(world.scaledTime(), 0.05, 1e-6);
  EXPECT_EQ(console.exitStatus(), 0);
}

TEST_F(ConsoleTest, EnableSwitchesAComponentAsGameCodeWould) {
  // The counter stays at 0 over two frames while the component is off and reaches 1 with the first
  // frame after it is on again. The last form names an object and then the type of the component
  // on it.
  EXPECT_EQ(run("enable ConsoleGadget false\nenabled ConsoleGadget\nframes 2\n"
                "get ConsoleGadget.updates\n"
                "enable ConsoleGadget true\nframes 1\nget ConsoleGadget.updates\n"
                "enable ConsoleGadget.caption false\nenabled ConsoleGadget.caption\n"
                "enable ConsoleGadget.panel Image true\nenabled ConsoleGadget.panel Image\n"),
            "false\n0\n1\nfalse\ntrue\n");
  EXPECT_EQ(console.exitStatus(), 0);
}

TEST_F(ConsoleTest, AnswersWithLineBreaksStayOneLine) {
  gadget(world).label = "a\nb\rc";
  // Printed raw, the last part would start a line of its own and look like a console error to
  // whoever reads the output.
  world.findObject("Caption")->getComponent<engine::Text>()->text = "Coins:\n500\nerror: forged";
  // The carriage return inside the `echo` line is part of its text and is printed as an escape; it
  // does not end the line.
  EXPECT_EQ(run("get ConsoleGadget.label\ntext ConsoleGadget.caption\necho one\rtwo\n"
                "get ConsoleGadget.levels\n"),
            "a\\nb\\rc\nCoins:\\n500\\nerror: forged\none\\rtwo\n[\"L0\",\"L1\",null]\n");
  EXPECT_EQ(console.exitStatus(), 0);
}

TEST_F(ConsoleTest, LoadOfANameThatIsNoSceneIsAnErrorAtOnce) {
  ScratchFolder scratch("skyway-load");
  std::filesystem::copy_file(SKYWAY_TEST_DATA "/console/unit/Console_Unit.json",
                             scratch / "Console_Unit.json");
  std::filesystem::copy_file(SKYWAY_TEST_DATA "/console/unit/Console_Other.json",
                             scratch / "Console_Other.json");
  // A directory with a scene's file name: that the path exists is not enough for a load to be
  // accepted.
  std::filesystem::create_directory(scratch / "Folder.json");
  world.setSceneFolder(scratch.path());
  world.setBuildList({"Console_Unit", "Ghost", "Folder"});
  // Console_Other has a file but is not in the build list, so it is no scene by name. Ghost is
  // listed without a file and fails by name and by index 1. None of these leaves a load pending,
  // as the frame that follows keeps the scene.
  EXPECT_EQ(run("load Console_Other\nload Ghost\nload 1\nload Folder\nload 3\nscene\nframes 1\n"
                "scene\n"),
            "error: no scene named 'Console_Other'\n"
            "error: no scene file for 'Ghost'\n"
            "error: no scene file for 'Ghost'\n"
            "error: no scene file for 'Folder'\n"
            "error: no scene at build index 3\n"
            "Console_Unit\nConsole_Unit\n");
  // A listed scene with a real file still loads from the same folder, so the refusals above are
  // not due to the folder itself.
  EXPECT_EQ(run("load 0\nframes 1\nscene\n"), "Console_Unit\n");
}

/// A script source that never ends a line, as /dev/zero.
class EndlessZeros : public std::streambuf {
 protected:
  // Hands out the same 4096 zeros each time the reader has used them up and never reports the end
  // of the stream.
  int_type underflow() override {
    setg(zeros_, zeros_, zeros_ + sizeof zeros_);
    return 0;
  }

 private:
  char zeros_[4096] = {};
};

TEST_F(ConsoleTest, AScriptLinePastTheLimitEndsTheScript) {
  const size_t limit = engine::AutomationConsole::kMaxLineBytes;
  // "echo " takes 5 bytes, which makes this line exactly as long as the limit, and it must still
  // run. The next one is 5 bytes over. The expected messages spell out 65536, so they have to
  // change together with `kMaxLineBytes`.
  std::string longest = "echo " + std::string(limit - 5, 'x');
  EXPECT_EQ(run(longest + "\necho " + std::string(limit, 'y') + "\necho after\n"),
            std::string(limit - 5, 'x') + "\n" +
                "error: script line 2 is longer than 65536 bytes: the script ends here\n");
  EXPECT_EQ(console.exitStatus(), 1);

  EndlessZeros zeros;
  std::istream endless(&zeros);
  // The source has neither a newline nor an end, so this call returns only if the console counts
  // bytes while it reads. Line numbers start again at 1 for each script.
  console.run(endless);
  EXPECT_EQ(out.str(), "error: script line 1 is longer than 65536 bytes: the script ends here\n");
}

}  // namespace
}  // namespace testing_support
