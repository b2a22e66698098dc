// How the console resolves references and prints field values.
#include "ConsoleFixture.h"

namespace testing_support {
namespace {

// Each line runs as a script of its own, but all share one world and one console. The cases only
// read, so their order does not matter, and the expected values are those of the scene as loaded,
// before any frame has run.
TEST_F(ConsoleTest, ReferenceFormsPrintTheFieldsTheyName) {
  // Some cases pin down easily confused rules. The object name in "@v1.2.count" has a dot itself,
  // so the name cannot simply end at the first one. Button@Inner is active yet not visible, so the
  // two queries must not share an answer. A second word, as in "ConsoleGadget.panel Image", picks
  // a component on the object the reference leads to.
  const Case cases[] = {
      // The first component of the type in scene order, enabled or not; @ picks one.
      {"get ConsoleGadget.count", "3"},
      {"get ConsoleGadget@Second.count", "7"},
      {"get ConsoleGadget@v1.2.count", "12"},
      {"get Text@Canvas/Caption.text", "Coins: 500"},
      {"get ConsoleGadget.speed", "1.5"},
      {"get ConsoleGadget.armed", "false"},
      {"get ConsoleGadget.label", "two words"},
      // Object and component references print the object's name; lists a JSON array.
      {"get ConsoleGadget.panel", "Panel"},
      {"get ConsoleGadget.caption", "Caption"},
      {"get ConsoleGadget.levels", R"(["L0","L1",null])"},
      {"get ConsoleGadget.levels[1]", "L1"},
      {"get ConsoleGadget.levels[2]", "null"},
      {"get ConsoleGadget.scores", "[1,-2,30]"},
      {"get ConsoleGadget.scores[1]", "-2"},
      {"get ConsoleGadget.flag", "false"},
      {"get Slider.value", "0.5"},
      // Object queries follow reference fields, or take the component's own object.
      {"active ConsoleGadget.panel", "false"},
      {"active ConsoleGadget", "true"},
      {"visible Button@Inner", "false"},
      {"active Button@Inner", "true"},
      {"text ConsoleGadget.caption", "Coins: 500"},
      {"text Text", "Coins: 500"},
      {"interactable ConsoleGadget.levels[1]", "false"},
      {"interactable Button", "true"},
      {"slider Slider@Volume", "0.5"},
      {"fill ConsoleGadget.panel", "1"},
      {"enabled ConsoleGadget@Second", "false"},
      {"enabled ConsoleGadget.caption", "true"},
      {"enabled ConsoleGadget.panel Image", "false"},
      {"position ConsoleGadget.levels[1]", "11 2 3"},
      {"euler ConsoleGadget.levels[1]", "0 270 0"},
  };
  // Compares the whole output, so an extra line fails a case just as a wrong value does.
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string(c.line) + "\n"), std::string(c.printed) + "\n") << c.line;
  EXPECT_EQ(console.exitStatus(), 0);
}

// The expected texts are the third arguments of the field registrations, for example "speed, m/s"
// for speed, so rewording one there means changing it here too.
TEST_F(ConsoleTest, DocPrintsTheTableStringOfAFieldWhetherOrNotTheSceneHasOne) {
  const Case cases[] = {
      {"doc ConsoleGadget.speed", "speed, m/s"},
      {"doc ConsoleGadget.levels", "level buttons"},
      {"doc ConsoleGadget.flag", "process-wide flag"},
      // No AudioSource in the scene: the type's table is enough.
      {"doc AudioSource.volume", "volume, 0..1"},
      // A field of a base type, through the derived one.
      {"doc BoxCollider.isTrigger",
       "other colliders pass through and are reported instead of pushed"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string(c.line) + "\n"), std::string(c.printed) + "\n") << c.line;
  EXPECT_EQ(console.exitStatus(), 0);
}

// Every case must fail with exactly one line that quotes the offending part. The messages separate
// near neighbours: levels has 3 entries, so levels[2] is in range but null, while levels[3] is out
// of range. "slider Button" reports 'L0' because a bare type resolves to a component first, and
// the missing Slider is then looked for on that component's object.
TEST_F(ConsoleTest, UnresolvedReferencesPrintOneErrorLineAndTheScriptGoesOn) {
  const Case cases[] = {
      {"get Nothing.count", "error: unknown component type 'Nothing'"},
      {"get ConsoleGadget.nope", "error: ConsoleGadget has no field 'nope'"},
      {"get ConsoleGadget@Ghost.count", "error: no ConsoleGadget on an object named 'Ghost'"},
      {"get AudioSource.volume", "error: no AudioSource in the scene"},
      {"get ConsoleGadget.levels[3]",
       "error: index 3 is out of range in 'ConsoleGadget.levels[3]' (3 entries)"},
      {"get ConsoleGadget.count[0]", "error: 'ConsoleGadget.count[0]' is not a list"},
      {"get ConsoleGadget.levels[x]", "error: bad list index in 'ConsoleGadget.levels[x]'"},
      {"get ConsoleGadget", "error: 'ConsoleGadget' names a component, not a field"},
      {"active ConsoleGadget.count", "error: 'ConsoleGadget.count' does not refer to an object"},
      {"active ConsoleGadget.levels",
       "error: 'ConsoleGadget.levels' is a list: pick an entry with [i]"},
      {"visible ConsoleGadget.levels[2]", "error: 'ConsoleGadget.levels[2]' is null"},
      {"enabled ConsoleGadget.panel", "error: 'ConsoleGadget.panel' does not refer to a component"},
      {"enabled ConsoleGadget.panel Slider", "error: no Slider on 'Panel'"},
      {"text ConsoleGadget.panel", "error: no Text on 'Panel'"},
      {"click ConsoleGadget.panel", "error: no Button on 'Panel'"},
      {"slider Button", "error: no Slider on 'L0'"},
      {"get", "error: missing reference"},
      {"doc ConsoleGadget", "error: 'ConsoleGadget' names no field: write Type.field"},
      {"doc ConsoleGadget.", "error: 'ConsoleGadget.' names no field: write Type.field"},
      {"doc Nothing.count", "error: unknown component type 'Nothing'"},
      {"doc ConsoleGadget.nope", "error: ConsoleGadget has no field 'nope'"},
      {"doc ConsoleGadget.speed extra", "error: unexpected 'extra'"},
      {"doc", "error: missing field"},
  };
  for (const Case& c : cases) {
    // The echo after the bad line proves that the script was not stopped by the error.
    EXPECT_EQ(run(std::string(c.line) + "\necho next\n"), std::string(c.printed) + "\nnext\n")
        << c.line;
  }
  // The count adds up across the separate runs on this console, so a case that counted no error,
  // or two, would show here.
  EXPECT_EQ(console.errorCount(), static_cast<int>(std::size(cases)));
  // The status does not grow with the errors: it is 1 after all 23 cases.
  EXPECT_EQ(console.exitStatus(), 1);
}

TEST_F(ConsoleTest, SetWritesNumbersBoolsTextsAndListEntries) {
  // A successful set prints nothing, so the eight expected lines come from the seven gets and the
  // final slider query. Arming the Second gadget must leave the first one false. For the label,
  // the extra space before the text is dropped but the runs of spaces inside it are kept.
  EXPECT_EQ(run("set ConsoleGadget.count -4\n"
                "get ConsoleGadget.count\n"
                "set ConsoleGadget.speed -98.39221\n"
                "get ConsoleGadget.speed\n"
                "set ConsoleGadget.speed 1036\n"
                "get ConsoleGadget.speed\n"
                "set ConsoleGadget@Second.armed true\n"
                "get ConsoleGadget@Second.armed\n"
                "get ConsoleGadget.armed\n"
                "set ConsoleGadget.label  spaced   out words\n"
                "get ConsoleGadget.label\n"
                "set ConsoleGadget.scores[2] 9\n"
                "get ConsoleGadget.scores\n"
                "set Slider.value 5\n"  // through the slider's own setter: clamped
                "slider Slider\n"),
            "-4\n-98.39221\n1036\ntrue\nfalse\nspaced   out words\n[1,-2,9]\n1\n");
  EXPECT_EQ(console.exitStatus(), 0);
}

// A refused set must leave the field alone: count still reads 3 at the end, neither rounded nor
// cut from 1.5. The scores list is refused as a whole, though a single entry such as scores[2] can
// be set.
TEST_F(ConsoleTest, SetRefusesWhatTheFieldCannotHold) {
  EXPECT_EQ(run("set ConsoleGadget.count 1.5\n"
                "set ConsoleGadget.armed maybe\n"
                "set ConsoleGadget.scores 4\n"
                "set ConsoleGadget.panel Canvas\n"
                "get ConsoleGadget.count\n"),
            "error: cannot set this field from '1.5': not a whole number\n"
            "error: cannot set this field from 'maybe'\n"
            "error: a list needs an index\n"
            "error: cannot set this field from 'Canvas'\n"
            "3\n");
  EXPECT_EQ(console.errorCount(), 4);
}

TEST_F(ConsoleTest, StaticFieldsResolveWithoutAComponentAndSurviveSceneLoads) {
  // The object name Nobody matches nothing, yet the static flag still resolves, since its value
  // belongs to the type. The count of 40 instead of 3 shows that the gadget being read is the
  // other scene's, so the flag did outlive the load.
  EXPECT_EQ(run("set ConsoleGadget.flag true\n"
                "load Console_Other\n"
                "frames 1\n"
                "get ConsoleGadget@Nobody.flag\n"
                "get ConsoleGadget.count\n"),
            "true\n40\n");
  std::string why;
  // Stops the test on failure, because the next line needs the Gadget of this scene.
  ASSERT_TRUE(world.loadSceneNow("Console_Other", &why)) << why;
  world.destroy(world.findObject("Gadget"));
  // Runs a frame of zero length after the destroy, so the gadget is gone when the console looks
  // for it.
  world.runFrame(0);
  // With no gadget left, the same type still gives its static flag, while an instance field
  // becomes an error.
  EXPECT_EQ(run("get ConsoleGadget.flag\nget ConsoleGadget.count\n"),
            "true\nerror: no ConsoleGadget in the scene\n");
}

}  // namespace
}  // namespace testing_support
