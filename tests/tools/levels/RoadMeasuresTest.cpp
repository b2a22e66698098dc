/*
 * Loads short level descriptions and checks what is measured on the resulting road: how much of it
 * is plain, where those stretches lie, and which set pieces it holds. Each text goes through load,
 * which pairs it with a made-up target; the description and track that come back are then handed
 * together to measurePlainRoad, checkPlainRoad or findSetPieces. Two tables run many roads through
 * one test body each, and their figures follow from the piece lengths in the text. Line numbers in
 * the expectations count from 1 within that text. The last test needs no road and fills in
 * SetPiece values directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levels/model/LevelChecks.h"
#include "tools/levels/model/LevelSet.h"
#include "tools/levels/model/RoadMeasures.h"

namespace levels {
namespace {

// The single row repeats the finish and yaw, so the target and its table agree. The floor at -100
// lies far below these roads, whose pieces climb or fall by 10 m at most.
LevelTarget target(Vec3 finish, double yaw) {
  LevelTarget t;
  t.name = "Test";
  t.finish = finish;
  t.finishYaw = yaw;
  t.floor = -100;
  t.rows.push_back({0, finish, yaw, {0, -110, 0}});
  return t;
}

// A parse error is recorded as a failure along with the text, but the test carries on with
// whatever was loaded. Layout problems are not looked at here, so a test that relies on a sound
// track has to assert that itself.
LoadedLevel load(const std::string& text, Vec3 finish, double yaw) {
  LoadedLevel l = loadLevel(target(finish, yaw), text);
  EXPECT_TRUE(l.parseErrors.empty()) << text;
  return l;
}

struct PlainCase {
  const char* what;
  const char* text;
  // Has to suit the pieces in the text. A 300 m straight from z 26 ends at 326, and a finish at
  // 516 leaves a 100 m join and the 90 m approach, so the road to the finish is 300 + 100 + 90 =
  // 490 m.
  Vec3 finish;
  double yaw;
  double toFinish;  // road up to the finish, m
  double plain;     // of it plain, m
  double longest;   // the longest plain stretch, m
};

// The road leaves the platform at z 26 heading +Z; the finish's join runs straight to 90 m
// before the finish and the approach on to it, and the 160 m run-out past it never counts.
TEST(RoadMeasures, PlainRoadIsLevelStraightAndBareRoadUpToTheFinish) {
  constexpr double kArc = 157.07963;  // a quarter turn of radius 100 m
  // A pickup at 150 takes out 125 to 175, leaving 125 + 315 = 440 m. The stunt zone runs from 100
  // to 300 and loses 25 m more at both ends, so 590 - 250 = 340 m stay plain. A placement under
  // finish counts from the start of the join: 300 + 60 - 25 = 335 m. In the jump case the kicker
  // and gap take 16 + 10 = 26 m from 616.
  const PlainCase cases[] = {
      {"a bare straight, its join and approach",
       "straight 300\nfinish\n",
       {0, 0, 516},
       0,
       490,
       490,
       490},
      {"a pickup keeps 25 m either way from being plain",
       "straight 300\n  at 150 nitro\nfinish\n",
       {0, 0, 516},
       0,
       490,
       440,
       315},
      {"a stunt zone from its start to its end",
       "straight 400\n  at 100 stunt 200\nfinish\n",
       {0, 0, 616},
       0,
       590,
       340,
       265},
      {"a pillar under the road is only a look",
       "straight 300\n  at 150 pillar\nfinish\n",
       {0, 0, 516},
       0,
       490,
       490,
       490},
      {"a placement on the approach",
       "straight 300\nfinish\n  at 60 nitro\n",
       {0, 0, 516},
       0,
       490,
       440,
       335},
      {"a climbing straight is not plain",
       "straight 300 rise 10\nfinish\n",
       {0, 10, 516},
       0,
       490,
       190,
       190},
      {"a bend is not plain",
       "straight 100\ncurve 90 r 100\nstraight 100\nfinish\n",
       {390, 0, 226},
       90,
       390 + kArc,
       390,
       290},
      {"a jump is not plain",
       "straight 200\nkicker 16 rise 1.6\ngap 10\nstraight 200\nfinish\n",
       {0, 0, 26 + 426 + 190},
       0,
       616,
       590,
       390},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedLevel l = load(c.text, c.finish, c.yaw);
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(l.track.problems.empty()) << l.track.problems.front().message;
    PlainRoad plain = measurePlainRoad(l.description, l.track);
    EXPECT_NEAR(plain.toFinish, c.toFinish, 2.0);
    EXPECT_NEAR(plain.metres, c.plain, 2.0);
    EXPECT_NEAR(plain.longest().length(), c.longest, 2.0);
    // The share is a fraction from 0 to 1, such as 440 / 490 = 0.90, while the check's message
    // gives it as a percentage.
    EXPECT_NEAR(plain.share(), c.plain / c.toFinish, 0.01);
    // The stretches have to account for the total exactly, and none may reach into the run-out
    // past the finish.
    double sum = 0;
    for (const PlainStretch& p : plain.stretches) {
      EXPECT_LE(p.to, plain.toFinish + 1e-6);
      sum += p.length();
    }
    EXPECT_NEAR(sum, plain.metres, 1e-6);
  }
}

TEST(RoadMeasures, PlainStretchesNameTheirPieceLines) {
  LoadedLevel l = load("straight 100\ncurve 90 r 100\nstraight 100\nfinish\n", {390, 0, 226}, 90);
  PlainRoad plain = measurePlainRoad(l.description, l.track);
  // An assertion rather than an expectation, because the lines below index both stretches.
  ASSERT_EQ(plain.stretches.size(), 2u);
  EXPECT_EQ(plain.stretches[0].firstLine, 1);
  EXPECT_EQ(plain.stretches[0].lastLine, 1);
  EXPECT_EQ(plain.stretches[1].firstLine, 3);
  EXPECT_EQ(plain.stretches[1].lastLine, 4);  // on through the finish's join
}

TEST(RoadMeasures, ThePlainRoadCheckNamesTheStretchAndTheShare) {
  // 490 m bare: both limits broken.
  LoadedLevel bare = load("straight 300\nfinish\n", {0, 0, 516}, 0);
  std::vector<Problem> found = checkPlainRoad(bare.description, bare.track);
  // The order matters to the lines below: the problem about the share comes first, then the one
  // about the longest stretch, which carries the line it starts on.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(found[0].message.find("100 % of the 490 m"), std::string::npos) << found[0].message;
  EXPECT_EQ(found[1].line, 1);
  EXPECT_NE(found[1].message.find("from 0 m to 490 m along the road (lines 1 to 2)"),
            std::string::npos)
      << found[1].message;
  // Bends and pickups all the way: nothing plain past the approach's last 65 m.
  LoadedLevel designed = load(
      "curve 90 r 100\n  at 40 nitro\n  at 120 flag\ncurve -90 r 100\n  at 40 nitro\n  at 120 "
      "flag\nstraight 60\n  at 30 box\nfinish\n  at 25 nitro\n",
      {200, 0, 226 + 60 + 90}, 0);
  // The second bend ends at z 226 and the straight at 286, so a finish at 376 leaves just the 90 m
  // approach and a join of no length, which would otherwise add bare road.
  ASSERT_TRUE(designed.track.problems.empty()) << designed.track.problems.front().message;
  EXPECT_TRUE(checkPlainRoad(designed.description, designed.track).empty())
      << checkPlainRoad(designed.description, designed.track).front().message;
}

struct SetPieceCase {
  const char* what;
  const char* text;
  std::vector<std::string> kinds;  // in order along the road
  double length;                   // the first one's length, m (jumps and drops)
  int line;                        // the first one's piece line
};

TEST(RoadMeasures, SetPiecesAreTheJumpsDropsLiftsLoopsAndBanks) {
  // Several cases sit on either side of a limit: a 12 m gap is no jump but an 18 m one is, 10 m
  // down over 30 m is a drop but over 100 m a slope, and a tilt of 12 makes a bank where 3 does
  // not. One gap may yield two set pieces, the jump listed before the drop.
  const SetPieceCase cases[] = {
      {"a long jump",
       "straight 100\nkicker 16 rise 1.6\ngap 20\nstraight 100\nfinish\n",
       {"jump"},
       20,
       3},
      {"a short hop is none",
       "straight 100\nkicker 16 rise 1.6\ngap 12\nstraight 100\nfinish\n",
       {},
       0},
      {"a gap down onto a lower road",
       "straight 100\nkicker 16 rise 1.6\ngap 10 drop 6\nstraight 100\nfinish\n",
       {"drop"},
       10,
       3},
      {"a long jump that lands low is both",
       "straight 100\nkicker 16 rise 2\ngap 18 drop 8\nstraight 100\nfinish\n",
       {"jump", "drop"},
       18,
       3},
      {"a steep road down",
       "straight 100\nramp 30 rise -10\nstraight 100\nfinish\n",
       {"drop"},
       30,
       2},
      {"an ordinary descent is a slope",
       "straight 100\nramp 100 rise -10\nstraight 100\nfinish\n",
       {},
       0},
      {"a lift", "straight 100\nlift CarThoraAgy\nstraight 100\nfinish\n", {"lift"}, 0, 2},
      {"a loop", "straight 100\nloop 12\nstraight 100\nfinish\n", {"loop"}, 0, 2},
      {"a banked turn",
       "straight 100\nbank 90 r 60 tilt 12\nstraight 100\nfinish\n",
       {"bank"},
       0,
       2},
      {"a bank barely tilted is a bend", "straight 100\nbank 90 r 60 tilt 3\nfinish\n", {}, 0, 0},
      {"a flat curve is a bend", "straight 100\ncurve 90 r 60\nfinish\n", {}, 0, 0},
  };
  for (const SetPieceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one finish that is not fitted to their pieces, so track problems are not
    // asserted; the set pieces expected here all come before the join.
    LoadedLevel l = load(c.text, {600, 0, 1600}, 0);
    std::vector<SetPiece> found = findSetPieces(l.description, l.track);
    std::vector<std::string> kinds;
    for (const SetPiece& p : found) kinds.push_back(p.kind);
    EXPECT_EQ(kinds, c.kinds);
    // Roads without set pieces end here, since front() needs at least one entry.
    if (found.empty()) continue;
    EXPECT_NEAR(found.front().length, c.length, 0.5);
    EXPECT_EQ(found.front().line, c.line);
    EXPECT_NEAR(found.front().at, c.line == 3 ? 116 : 100, 0.5);
    EXPECT_GT(found.front().till, found.front().at);
  }
}

// A jump shows its length, a drop its fall and a loop no figure. Both 22.4 and 6.2 give the same
// whole number whether rounded or cut.
TEST(RoadMeasures, SetPieceLabelsCarryTheirFigures) {
  SetPiece jump;
  jump.kind = "jump";
  jump.length = 22.4;
  EXPECT_EQ(jump.label(), "jump 22m");
  SetPiece drop;
  drop.kind = "drop";
  drop.fall = 6.2;
  EXPECT_EQ(drop.label(), "drop 6m");
  SetPiece loop;
  loop.kind = "loop";
  EXPECT_EQ(loop.label(), "loop");
}

}  // namespace
}  // namespace levels
