/*
 * Loads the gameplay scene for a mode and level and compares the track, finish, boundary, sky,
 * events, time scale and volume it ends up with against a text table of expected rows. designOf
 * turns the table of one mode into Expected records, where an empty optional means that the
 * scene's own value must survive. The tests write the store or the globals first, then call load,
 * then read the live scene through the fixture's helpers. The volume test also runs a little time
 * before it casts rays, because colliders are built by a physics step.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <sstream>

#include "GamePlayFixture.h"
#include "engine/core/RenderSettings.h"
#include "engine/math/Quaternion.h"
#include "engine/physics_scene/Collider.h"
#include "engine/scene/ui/Image.h"

using namespace engine;
using flow_tests::GamePlayFixture;
using flow_tests::kLevelCounts;

namespace {

// The tracks' set-up as the level designers hand it over, one line per level:
//   level object entry | finish x y z yaw | boundary x y z | sky entry
// with "-" where the scene's own placement (or sky) stays.
const std::array<const char*, 5> kDesign{
    // Ramps
    R"(0 | 722 -34 1078 88.80768 | - | -
       1 | 951 11.2 -301 175.6932 | - | -
       2 | - | - | 2
       3 | - | - | 2
       4 | - | - | 2
       5 | 1036 67 30 180 | - | -
       6 | 1165 -28 28.6 180 | - | -
       7 | 1316 6 21 180 | - | -
       8 | 2293 -15 -612 270 | - | -
       9 | 2850 -45 19 180 | - | -
       10 | 2944 -213 202.5 180 | - | -
       11 | 2100 -355 82 180 | - | -
       12 | 4782 -339 181 180 | - | -
       13 | 489 -19 -1632 270 | - | -
       14 | 1490 -8 120 180 | - | -
       15 | 2293 -15 -612 270 | - | -
       16 | 4782 -339 181 180 | - | -
       17 | 1316 6 21 180 | - | -
       18 | 1500 -8 120 180 | - | -
       19 | 1596 -42 32 180 | - | -
       5 | 1036 67 30 180 | - | -
       21 | 375.2 -342 -1729.3 -98.39221 | 247 -615 -768 | -
       22 | 745.2 -10.2 52.4 180 | - | -
       23 | - | - | 2
       24 | - | - | 2)",
    // Impossible
    R"(0 | 1440 58 33 180 | - | -
       1 | 1165 -5 780 82.99197 | - | -
       2 | - | -296 -145 0 | 2
       3 | - | -296 -145 0 | 2
       4 | - | -296 -145 0 | 2
       5 | -371.2 -56.6 -4.8 -0.8476914 | -296 -145 0 | -
       6 | 825 19 832 90 | - | -
       7 | 2360 72 288 180 | - | -
       8 | 2338 62 -27 180 | - | -
       9 | 2847 -17 -6.6 180 | - | -
       10 | 1156 72 36 180 | - | -
       11 | 1442 0 45 180 | - | -
       12 | 1381 58.4 42 180 | - | -
       13 | 2360 72 288 180 | - | -
       14 | 1214 62 37 180 | - | -
       5 | -371.2 -56.6 -4.8 -0.8476914 | -296 -145 0 | -
       16 | 375.2 -342 -1729.3 -98.39221 | 247 -615 -768 | -
       17 | 865 -4.6 32 180 | - | -
       18 | - | -296 -145 0 | 2
       19 | - | -296 -145 0 | 2)",
    // Death
    R"(0 | 397 17 553 90.65715 | - | -
       1 | -506 42.8 -177 -1.301819 | - | -
       2 | 748 30 -9.7 180 | - | -
       3 | 1072.2 44.9 11.9 180 | - | -
       4 | 838 16.3 24.5 180 | - | -
       5 | 1470 -303 75 179.8677 | - | -)",
    // Galaxy
    R"(0 | 908 -118 28 180 | 903.65 -216 4.4305 | 1
       1 | 895 -122 5 180 | 903.65 -226 4.4305 | 1
       2 | 1257 -39 11.9 180 | 903.65 -226 4.4305 | 1
       3 | 1099 -91.7 27 180 | 903.65 -226 4.4305 | 1)",
    // Multi
    R"(0 | 908 -118 28 180 | 903.65 -216 4.4305 | 1
       1 | 895 -122 5 180 | 903.65 -226 4.4305 | 1
       2 | 895 -122 5 180 | 903.65 -226 4.4305 | -
       3 | - | 903.65 -226 4.4305 | -
       4 | 895 -122 5 180 | - | -
       5 | - | 903.65 -226 4.4305 | -
       6 | - | 903.65 -226 4.4305 | -
       7 | 895 -122 5 180 | 903.65 -226 4.4305 | -
       8 | 895 -122 5 180 | 903.65 -226 4.4305 | -
       9 | 895 -122 5 180 | 903.65 -226 4.4305 | -
       10 | - | 903.65 -226 4.4305 | -
       11 | 895 -122 5 180 | 903.65 -226 4.4305 | -)",
};

// One parsed table row. An empty optional stands for "-", and yaw has a meaning only when finish
// is set.
struct Expected {
  // Level object that must be on. It can differ from the row's position: row 20 of mode 0 names
  // entry 5.
  int entry = 0;
  std::optional<Vector3> finish;
  float yaw = 0;
  std::optional<Vector3> boundary;
  // Index into kSkies.
  std::optional<int> sky;
};

// Parses the table of one mode, which must be 0 to 4 because it indexes kDesign unchecked. The
// position in the result is the level number; the first cell is not.
std::vector<Expected> designOf(int mode) {
  std::vector<Expected> rows;
  std::istringstream lines(kDesign[static_cast<size_t>(mode)]);
  for (std::string line; std::getline(lines, line);) {
    // With the bars turned into spaces, extraction skips them together with the raw string's
    // indentation, so "2 | - | - | 2" reads as the tokens 2, -, -, 2.
    std::replace(line.begin(), line.end(), '|', ' ');
    std::istringstream cells(line);
    Expected e;
    cells >> e.entry;
    // Reads a cell that is either a lone "-" or three numbers, with a fourth when yaw is given.
    // The first token is read as text because extracting "-" as a number would fail the stream and
    // lose the rest of the row.
    auto vectorOrKept = [&](std::optional<Vector3>& out, float* yaw) {
      std::string first;
      cells >> first;
      if (first == "-") return;
      Vector3 v{std::stof(first), 0, 0};
      cells >> v.y >> v.z;
      if (yaw) cells >> *yaw;
      out = v;
    };
    // These reads must keep the table's column order, since each one goes on where the one before
    // stopped.
    vectorOrKept(e.finish, &e.yaw);
    vectorOrKept(e.boundary, nullptr);
    std::string sky;
    cells >> sky;
    if (sky != "-") e.sky = std::stoi(sky);
    rows.push_back(e);
  }
  return rows;
}

// Where the scene file puts the shared objects, and its own sky.
const Vector3 kSceneFinish{1, 2, 3};
// No row turns the finish to this angle, so a finish left unturned cannot pass for one that was
// set.
const float kSceneFinishYaw = 45;
const Vector3 kSceneBoundary{4, -50, 6};
// Equal to kSkies[0], which no row selects, so a row that names a sky expects a change from the
// scene's own.
const char* const kSceneSky = "Sky_Day";
const std::array<const char*, 3> kSkies{"Sky_Day", "Sky_Space", "Sky_Dusk"};

// Compares axis by axis. Near 4782, the largest coordinate in the table, neighbouring floats are
// about 0.0005 apart, so the tolerance allows roughly two steps of rounding.
void expectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

}  // namespace

class LevelSetup : public GamePlayFixture {
 protected:
  // The base set-up runs first, so the values below are the last ones written before a test body
  // starts.
  void SetUp() override {
    GamePlayFixture::SetUp();
    // The start must set both itself.
    Time::setTimeScale(0);
    // 0 and 0.25 differ from the 1 expected after a load, so a start that leaves either alone is
    // noticed.
    AudioListener::setVolume(0.25f);
  }

  /// The level objects that are on, as "mode/entry".
  std::vector<std::string> levelsOn() {
    // Looks through the objects of all five modes, not just the loaded one, so a track left on
    // elsewhere shows up too. The result is ordered by mode, then entry.
    std::vector<std::string> on;
    for (int m = 0; m < 5; ++m)
      for (int i = 0; i < kLevelCounts[m]; ++i)
        if (shown("Levels/Mode" + std::to_string(m) + "/L" + std::to_string(i)))
          on.push_back(std::to_string(m) + "/" + std::to_string(i));
    return on;
  }

  // Matches the whole line including its "info: " prefix; a line that merely contains the text
  // does not count.
  bool logged(const std::vector<std::string>& lines, const std::string& text) {
    return std::count(lines.begin(), lines.end(), "info: " + text) > 0;
  }

  // True when both images are enabled, so false means at least one is off. Both objects must exist
  // and carry an Image, as the results are used without a check.
  bool deathImagesOn() {
    return at("Canvas/ParentImage").getComponent<Image>()->enabled() &&
           at("Canvas/ForDeathMode").getComponent<Image>()->enabled();
  }

  /// Nothing of the level set-up happened: no track, no event, shared objects in place.
  void expectNothingSetUp(const std::string& what) {
    EXPECT_TRUE(levelsOn().empty()) << what;
    EXPECT_TRUE(events().empty()) << what;
    expectNear(at("Endpoint").transform().position(), kSceneFinish, what);
    expectNear(at("boundery").transform().position(), kSceneBoundary, what);
    EXPECT_EQ(RenderSettings::skybox(), kSceneSky) << what;
    EXPECT_FALSE(deathImagesOn()) << what;
  }
};

// Takes each row by its position as the level number and loads the scene anew for it.
TEST_F(LevelSetup, EveryRowOfEveryModeSetsUpItsLevel) {
  int rowsChecked = 0;
  for (int mode = 0; mode < 5; ++mode) {
    std::vector<Expected> design = designOf(mode);
    // Stops the test on a mismatch, because the loop below indexes design up to kLevelCounts[mode]
    // and would run past a shorter table.
    ASSERT_EQ(static_cast<int>(design.size()), kLevelCounts[mode]);
    for (int level = 0; level < kLevelCounts[mode]; ++level) {
      const Expected& row = design[static_cast<size_t>(level)];
      std::string what = "mode " + std::to_string(mode) + " level " + std::to_string(level);
      // A passing round leaves both at 1, so without this only the first load would show that the
      // start sets them.
      Time::setTimeScale(0);
      AudioListener::setVolume(0.25f);
      load(mode, level);
      std::vector<std::string> lines = logLines();

      // Comparing the whole list demands exactly one track. Mode 0 level 20 expects "0/5".
      EXPECT_EQ(levelsOn(),
                std::vector<std::string>{std::to_string(mode) + "/" + std::to_string(row.entry)})
          << what;
      Transform& finish = at("Endpoint").transform();
      // Mode 0 level 2 has "-" here, so it expects the scene's 1, 2, 3 and a yaw of 45.
      expectNear(finish.position(), row.finish.value_or(kSceneFinish), what + " finish");
      Quaternion yaw = Quaternion::euler(0, row.finish ? row.yaw : kSceneFinishYaw, 0);
      // Measures the angle between the two rotations, so the check does not depend on how a
      // rotation reads back as Euler numbers.
      EXPECT_LT(Quaternion::angle(finish.rotation(), yaw), 0.01f) << what << " finish yaw";
      expectNear(at("boundery").transform().position(), row.boundary.value_or(kSceneBoundary),
                 what + " boundary");
      // Mode 4 level 1 switches to Sky_Space and level 2 names no sky, so that step also shows
      // that a load brings back the scene's Sky_Day.
      EXPECT_EQ(RenderSettings::skybox(),
                row.sky ? kSkies[static_cast<size_t>(*row.sky)] : kSceneSky)
          << what;
      // The event carries the level number, not the entry: mode 0 level 20 reports 20 while entry
      // 5 is on. A full comparison also requires that events of earlier rounds are gone.
      EXPECT_EQ(events(), std::vector<std::string>{"level_started_Level_" + std::to_string(level)})
          << what;
      EXPECT_EQ(logged(lines, "EnterHere"), mode >= 2) << what;
      EXPECT_EQ(deathImagesOn(), mode == 2) << what;
      EXPECT_EQ(Time::timeScale(), 1.0f) << what;
      EXPECT_EQ(AudioListener::volume(), 1.0f) << what;
      ++rowsChecked;
    }
  }
  // 25 + 20 + 6 + 4 + 12, written out so that a change to the shared counts is noticed even when
  // the table changes with them.
  EXPECT_EQ(rowsChecked, 67);
}

// Row 20 of mode 0 and row 15 of mode 1 both name entry 5. If the level's own object came on as
// well, the list would have a second item.
TEST_F(LevelSetup, ReplayedRowsUseTheirTwinsTrackAndLeaveTheirOwnEntryOff) {
  load(0, 20);
  EXPECT_EQ(levelsOn(), std::vector<std::string>{"0/5"});
  load(1, 15);
  EXPECT_EQ(levelsOn(), std::vector<std::string>{"1/5"});
  expectNear(at("boundery").transform().position(), {-296, -145, 0}, "Impossible 15");
}

TEST_F(LevelSetup, ALevelWithoutARowSetsUpNothing) {
  for (int mode = 0; mode < 5; ++mode) {
    // The two numbers just outside the mode's range, for example -1 and 25 for mode 0.
    for (int level : {-1, kLevelCounts[mode]}) {
      std::string what = "mode " + std::to_string(mode) + " level " + std::to_string(level);
      load(mode, level);
      std::vector<std::string> lines = logLines();
      expectNothingSetUp(what);
      // The Death, Galaxy and Multi set-ups announce themselves before they look for a row.
      EXPECT_EQ(logged(lines, "EnterHere"), mode >= 2) << what;
      // The showroom still shows the stored car, and the start still resets time and sound.
      EXPECT_TRUE(shown("Showroom/Model0")) << what;
      EXPECT_EQ(Time::timeScale(), 1.0f) << what;
      EXPECT_EQ(AudioListener::volume(), 1.0f) << what;
    }
  }
}

// Here the marker line is missing too, unlike a missing level in modes 2 to 4, where the mode's
// set-up still begins.
TEST_F(LevelSetup, AModeOutsideTheFiveSetsUpNothing) {
  for (int mode : {-1, 5}) {
    load(mode, 0);
    std::vector<std::string> lines = logLines();
    expectNothingSetUp("mode " + std::to_string(mode));
    EXPECT_FALSE(logged(lines, "EnterHere"));
  }
}

TEST_F(LevelSetup, MultiWritesASecondMarkerLine) {
  load(4, 3);
  std::vector<std::string> lines = logLines();
  auto enter = std::find(lines.begin(), lines.end(), "info: EnterHere");
  ASSERT_NE(enter, lines.end());
  // Without this stop, a marker on the last line would make the next check read past the end.
  ASSERT_NE(enter + 1, lines.end());
  // Only the prefix is checked, so the wording of the second line is left open.
  EXPECT_EQ((enter + 1)->rfind("info: ", 0), 0u);
}

TEST_F(LevelSetup, TheStartShowsTheStoredModelAndCoins) {
  Store::setInt("MNum", 4);
  Store::setInt("cashin", 1234);
  load(0, 0);
  EXPECT_EQ(handler().ModleNum, 4);
  EXPECT_TRUE(shown("Showroom/Model4"));
  EXPECT_FALSE(shown("Showroom/Model0"));
  // The label here has a leading space, unlike the coin label of the main menu.
  EXPECT_EQ(handler().cash->text, " 1234");
  EXPECT_EQ(GamePlayHandler::inst.get(), &handler());
}

// Numbers too high and a negative one all fall back to 0, in the handler's own field as well as in
// the shown model.
TEST_F(LevelSetup, AStoredModelPastTheListShowsTheFirstAndTheLevelStillSetsUp) {
  for (int stored : {27, 99, -3}) {
    Store::setInt("MNum", stored);
    load(1, 6);
    EXPECT_EQ(handler().ModleNum, 0) << stored;
    EXPECT_TRUE(shown("Showroom/Model0")) << stored;
    EXPECT_EQ(levelsOn(), std::vector<std::string>{"1/6"}) << stored;
    // The fall-back has to be silent, so no line may begin with "error:".
    for (const std::string& line : logLines())
      EXPECT_NE(line.rfind("error:", 0), 0u) << stored << ": " << line;
  }
}

TEST_F(LevelSetup, TheFinishAndBoundaryVolumesFollowTheirObjects) {
  // Both objects are marked static in the scene; the set-up moves them before the first
  // physics step, so their volumes are built where the level needs them.
  auto hitBelow = [&](Vector3 at) -> std::string {
    // Starts 50 above the point and reaches 200 down, so it covers heights from 50 above to 150
    // below it.
    auto hit = physics.raycast(at + Vector3{0, 50, 0}, Vector3::down(), 200, ~0u, true);
    // An empty name stands for a miss, so the EXPECT_NE below also passes when nothing is hit.
    return hit && hit->collider ? hit->collider->gameObject().name() : "";
  };
  load(1, 6);
  runSeconds(0.1);
  EXPECT_EQ(hitBelow({825, 19, 832}), "Endpoint");
  // The finish must have left its place in the scene, volume included.
  EXPECT_NE(hitBelow(kSceneFinish), "Endpoint");
  load(0, 21);
  runSeconds(0.1);
  EXPECT_EQ(hitBelow({247, -615, -768}), "boundery");
}
