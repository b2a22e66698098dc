#include <gtest/gtest.h>

#include "tools/levels/model/LevelChecks.h"
#include "tools/levels/model/LevelSet.h"
#include "tools/levels/model/RoadMeasures.h"

namespace levels {
namespace {

// The single row repeats the target's own finish and yaw, so the row and the target agree until a
// test adds another row. Its last point lies 10 below the floor: a floor of -450 gives -460.
LevelTarget target(Vec3 finish, double yaw, double floor) {
  LevelTarget t;
  t.name = "Test";
  t.finish = finish;
  t.finishYaw = yaw;
  t.floor = floor;
  t.rows.push_back({0, finish, yaw, {0, floor - 10, 0}});
  return t;
}

// A parse error fails the test through EXPECT, because ASSERT cannot be used in a function that
// returns a value; the track is still checked afterwards.
std::vector<Problem> problemsOf(const std::string& text, const LevelTarget& t) {
  LoadedLevel l = loadLevel(t, text);
  EXPECT_TRUE(l.parseErrors.empty()) << text;
  return checkTrack(t, l.description, l.track);
}

struct FaultCase {
  const char* what;
  const char* text;
  double floor;
  int line;             // the piece or placement line the problem names (0: the level)
  const char* message;  // a part of it
};

TEST(LevelChecks, FindsEachKindOfFaultAtItsLine) {
  const FaultCase cases[] = {
      {"road dips near the fail volume",
       "straight 50\nramp 200 rise -40\nramp 200 rise 40\nfinish\n", -45, 2,
       "within 10 m of the fail volume"},
      {"gap high above the floor without its own volume",
       "straight 50\nkicker 16 rise 1.6\ngap 8 catch 0\nstraight 40\nfinish\n", -450, 3,
       "no fail volume under the gap"},
      {"gap without a launch", "straight 50\ngap 8\nstraight 40\nfinish\n", -450, 2,
       "needs a kicker"},
      {"gap too wide", "straight 50\nkicker 16 rise 2\ngap 30\nstraight 40\nfinish\n", -450, 3,
       "wider than the free car jumps"},
      {"long jump that lands too little lower",
       "straight 150\nkicker 20 rise 4\ngap 40 drop 4\nstraight 60\nfinish\n", -450, 3,
       "wider than the free car jumps"},
      {"long jump onto higher road",
       "straight 150\nkicker 20 rise 4\ngap 30 drop -1\nstraight 60\nfinish\n", -450, 3,
       "wider than the free car jumps"},
      {"long jump past any car's reach",
       "straight 150\nkicker 20 rise 4\ngap 50 drop 25 catch 28\nstraight 60\nfinish\n", -450, 3,
       "wider than the free car jumps"},
      {"marker beside the road", "straight 50\n  at 20 nitro side 15\nfinish\n", -450, 2,
       "nitro stands"},
      {"flag past its piece", "straight 50\n  at 80 flag\nfinish\n", -450, 2,
       "past the end of its piece"},
      {"pickup over a gap", "kicker 16 rise 1.6\ngap 8\n  at 4 nitro\nstraight 40\nfinish\n", -450,
       3, "sits over a gap"},
      {"road through itself", "straight 50\ncurve 360 r 60\nstraight 50\nfinish\n", -450, 2,
       "runs into its own"},
      {"too steep", "straight 50\nramp 20 rise 10\nstraight 50\nfinish\n", -450, 2, "too steep"},
      {"a finish join too steep", "straight 50\nfinish\n", -450, 2, "lay more road"},
      {"loop without a run-up", "curve 30 r 80\nstraight 50\nloop 14\nstraight 100\nfinish\n", -450,
       3, "before it"},
      {"loop into a bend", "straight 100\nloop 14\nstraight 40\ncurve 30 r 80\nfinish\n", -450, 2,
       "after it"},
      {"loop too tight", "straight 100\nloop 6\nstraight 100\nfinish\n", -450, 2, "radius"},
      {"pickup on a loop", "straight 100\nloop 14\n  at 20 nitro\nstraight 100\nfinish\n", -450, 3,
       "on a loop"},
  };
  for (const FaultCase& c : cases) {
    Vec3 finish{0, std::string(c.what) == "a finish join too steep" ? -300.0 : 0.0, 900};
    std::vector<Problem> found = problemsOf(c.text, target(finish, 0, c.floor));
    bool hit = false;
    for (const Problem& p : found)
      hit |= p.line == c.line && p.message.find(c.message) != std::string::npos;
    EXPECT_TRUE(hit) << c.what;
    if (!hit)
      for (const Problem& p : found) ADD_FAILURE() << c.what << ": " << p.line << " " << p.message;
  }
}

// The gap passes at the same -450 floor that fails in the table above, because it does not say
// 'catch 0'. The last nitro is placed on the finish piece, which shows that the finish has road to
// place things on.
TEST(LevelChecks, ASoundLevelHasNoProblems) {
  std::vector<Problem> found = problemsOf(
      "straight 80\n  at 20 nitro\n  at 40 flag\n  at 50 box\nkicker 16 rise 1.6\ngap 9\n"
      "straight 40\n  at 5 stunt 30\nbank 60 r 50 tilt 10\nlift CarThoraAgy\nfinish\n"
      "  at 100 nitro\n",
      target({300, 20, 1200}, 90, -450));
  for (const Problem& p : found) ADD_FAILURE() << p.line << " " << p.message;
}

TEST(LevelChecks, ALongJumpOntoLowerRoadHasNoProblems) {
  // Wider than a kicker alone carries the free car, but the landing lies low enough that the
  // speed it brings off a straight run-up clears it.
  std::vector<Problem> found = problemsOf(
      "straight 150\n  at 50 flag\nkicker 20 rise 4\ngap 32 drop 10\nramp 40 rise -1.5\n"
      "straight 80\nfinish\n",
      target({300, -10, 1200}, 90, -450));
  for (const Problem& p : found) ADD_FAILURE() << p.line << " " << p.message;
}

TEST(LevelChecks, ALoopWithItsRunUpAndRunOutHasNoProblems) {
  // Its slabs stand steep and upright, the road out passes beside the road in and under the
  // loop's way down: none of that is a fault.
  std::vector<Problem> found =
      problemsOf("straight 60\n  at 25 spikes\nstraight 40\nloop 16\nstraight 100\nfinish\n",
                 target({300, 0, 1200}, 90, -450));
  for (const Problem& p : found) ADD_FAILURE() << p.line << " " << p.message;
}

TEST(LevelChecks, HowWideAGapMayBeDependsOnHowItIsLaunchedAndWhereItLands) {
  // The reach comes from the flight: the same 40 m that a flat kicker cannot carry is fair
  // off a steeper lip onto a road well below it.
  struct Jump {
    const char* kicker;
    const char* gap;
    bool fair;
  };
  const Jump jumps[] = {
      {"kicker 16 rise 1.6", "gap 24", true},       {"kicker 16 rise 1.6", "gap 40", false},
      {"kicker 20 rise 3", "gap 40 drop 9", true},  {"kicker 20 rise 3", "gap 45 drop 12", true},
      {"kicker 20 rise 3", "gap 45 drop 3", false},
  };
  for (const Jump& j : jumps) {
    std::string text = std::string("straight 150\n") + j.kicker + "\n" + j.gap +
                       "\nkicker 40 rise -6\nstraight 60\nfinish\n";
    bool wide = false;
    for (const Problem& p : problemsOf(text, target({300, -30, 1200}, 90, -450)))
      wide |= p.message.find("wider than the free car jumps") != std::string::npos;
    EXPECT_EQ(wide, !j.fair) << j.kicker << " / " << j.gap;
  }
}

TEST(LevelChecks, EveryRowOfALevelMustFindItsFinishOnTheRoad) {
  LevelTarget t = target({0, 0, 900}, 0, -450);
  // A second row that replays this level object but ends elsewhere.
  t.rows.push_back({20, {500, 0, 900}, 0, {0, -460, 0}});
  // The first row matches the finish, so exactly one problem is due. Rows count from 0 and levels
  // from 1, which is why row 20 is reported as level 21.
  std::vector<Problem> found = problemsOf("straight 50\nfinish\n", t);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].message.find("misses the finish of level 21"), std::string::npos)
      << found[0].message;
}

TEST(LevelChecks, TheSceneListsAndTablesAgree) {
  SceneFacts scene;
  std::string why;
  ASSERT_TRUE(
      readSceneFacts(std::string(SKYWAY_ASSETS) + "/scenes/Stunt_GamePlay.json", scene, &why))
      << why;
  // The lists have to agree before the edit, so that both problems found below come from the one
  // changed entry.
  EXPECT_TRUE(checkLists(scene).empty());
  // A list that names the wrong object for an entry is caught, with the level.
  scene.lists[0][5] = "Levels/Ramps/Ramps07";
  std::vector<std::string> found = checkLists(scene);
  ASSERT_EQ(found.size(), 2u);  // levels 6 and 21 both play entry 5
  EXPECT_NE(found[0].find("Ramps06"), std::string::npos) << found[0];
  EXPECT_NE(found[1].find("Ramps21"), std::string::npos) << found[1];
}

TEST(LevelChecks, TheCommittedLevelsPassTheirChecks) {
  LevelSet set;
  std::string why;
  ASSERT_TRUE(loadLevels(std::string(SKYWAY_ASSETS) + "/..", {}, set, &why)) << why;
  ASSERT_EQ(set.levels.size(), 67u);
  for (const LoadedLevel& l : set.levels) {
    ASSERT_TRUE(l.readable) << l.target.name;
    ASSERT_TRUE(l.parseErrors.empty()) << l.target.name;
    for (const Problem& p : checkTrack(l.target, l.description, l.track))
      ADD_FAILURE() << l.target.name << ":" << p.line << " " << p.message;
    // The plain-road limits hold the shipped levels once the switch is on.
    if (kPlainRoadRuleOn)
      for (const Problem& p : checkPlainRoad(l.description, l.track))
        ADD_FAILURE() << l.target.name << ":" << p.line << " " << p.message;
  }
  // No two levels share a layout, not even those that end on the same finish.
  for (std::size_t a = 0; a < set.levels.size(); ++a) {
    for (std::size_t b = a + 1; b < set.levels.size(); ++b) {
      const TrackLayout& x = set.levels[a].track;
      const TrackLayout& y = set.levels[b].track;
      bool same = x.slabs.size() == y.slabs.size();
      for (std::size_t k = 0; same && k < x.slabs.size(); ++k)
        same = (x.slabs[k].b - y.slabs[k].b).length() < 1.0;
      EXPECT_FALSE(same) << set.levels[a].target.name << " and " << set.levels[b].target.name;
    }
  }
}

}  // namespace
}  // namespace levels
