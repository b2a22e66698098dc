/*
 * Pins down how the level text is read: the faults and the lines they are reported at, the options
 * and placements each piece receives, and how withPar() writes a par time into the text.
 * parseDescription() adds its faults to the caller's vector and returns a description as well, so
 * a test checks the vector before it relies on the pieces.
 */
#include <gtest/gtest.h>

#include "tools/levels/model/LevelDescription.h"

namespace levels {
namespace {

struct BadCase {
  const char* text;
  int line;
  const char* message;  // a part of the message
};

TEST(LevelDescription, ReportsEachFaultWithItsLine) {
  const BadCase cases[] = {
      {"straight\nfinish\n", 1, "needs its length"},
      {"# a comment\n\ncurve 90\nfinish\n", 3, "needs 'r'"},
      {"at 10 nitro\nstraight 50\nfinish\n", 1, "needs a piece above it"},
      {"straight 50\nwiggle 3\nfinish\n", 2, "unknown piece 'wiggle'"},
      {"straight 50\n  at 10 rocket\nfinish\n", 2, "unknown kind to place"},
      {"straight 50\n  at -5 nitro\nfinish\n", 2, "must not be negative"},
      {"straight 50\n  at 5 stunt\nfinish\n", 2, "needs the zone's length"},
      {"straight 50\n  at 5 enemy period 0\nfinish\n", 2, "'period' must be positive"},
      {"straight 50\nloop r 12\nfinish\n", 2, "'loop' needs its radius"},
      {"straight 50\nloop 12 shift -3\nfinish\n", 2, "'shift' must be positive"},
      {"straight 50\nlift Elevator\nfinish\n", 2, "needs a lift tag"},
      {"curve 0 r 40\nfinish\n", 1, "angle out of range"},
      {"straight -10\nfinish\n", 1, "length out of range"},
      {"beam 40 w 0\nfinish\n", 1, "'w' must be positive"},
      {"ramp 40 rise x\nfinish\n", 1, "'rise' needs a number"},
      {"straight 50 tilt 4\nfinish\n", 1, "unknown option 'tilt'"},
      {"par fast\nstraight 50\nfinish\n", 1, "'par' needs a time"},
      {"straight 50\n", 1, "must end with 'finish'"},
  };
  for (const BadCase& c : cases) {
    std::vector<ParseError> errors;
    parseDescription("Test", c.text, errors);
    // Exactly one error, so a fault must not set off others further down. It also keeps errors[0]
    // below within bounds.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].line, c.line) << c.text;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
        << c.text << " -> " << errors[0].message;
  }
}

TEST(LevelDescription, KeepsGoingAfterAFaultAndReportsEveryOne) {
  std::vector<ParseError> errors;
  parseDescription("Test", "straight\ncurve 90\nstraight 20\nbogus\nfinish\n", errors);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].line, 1);
  EXPECT_EQ(errors[1].line, 2);
  EXPECT_EQ(errors[2].line, 4);
}

TEST(LevelDescription, ReadsPiecesOptionsAndPlacementsOfThePieceAbove) {
  std::vector<ParseError> errors;
  LevelDescription d = parseDescription("Ramps07",
                                        "# jumps\npar 81.5\nbank -60 r 45 tilt 12  # left\n"
                                        "  at 10 flag left\n  at 20 enemy side 3 period 2.5\n"
                                        "  at 5 stunt 40\nlift CarThoraAgyNew\nfinish r 60\n",
                                        errors);
  // The message is built only when the assertion fails, so errors[0] is read only if there is one.
  ASSERT_TRUE(errors.empty()) << errors[0].message;
  EXPECT_EQ(d.name, "Ramps07");
  ASSERT_TRUE(d.par.has_value());
  EXPECT_DOUBLE_EQ(*d.par, 81.5);
  // The pieces are bank, lift and finish: 'par' sets a value of the level, while 'finish' is a
  // piece like the others.
  ASSERT_EQ(d.pieces.size(), 3u);
  const PieceSpec& bank = d.pieces[0];
  EXPECT_EQ(bank.kind, "bank");
  EXPECT_DOUBLE_EQ(bank.value, -60);
  EXPECT_DOUBLE_EQ(bank.number("r", 0), 45);
  EXPECT_DOUBLE_EQ(bank.number("tilt", 0), 12);
  EXPECT_EQ(bank.line, 3);
  ASSERT_EQ(bank.placements.size(), 3u);
  // The word 'left' becomes a negative side, and the test leaves its size open. A number, as in
  // 'side 3', is taken as it stands.
  EXPECT_LT(*bank.placements[0].side, 0);  // left
  EXPECT_DOUBLE_EQ(*bank.placements[1].side, 3);
  EXPECT_DOUBLE_EQ(bank.placements[1].period, 2.5);
  EXPECT_DOUBLE_EQ(bank.placements[2].length, 40);
  EXPECT_EQ(bank.placements[2].line, 6);
  // A lift's argument is text, so it is found in the tag and not in the value.
  EXPECT_EQ(d.pieces[1].tag, "CarThoraAgyNew");
  EXPECT_DOUBLE_EQ(d.pieces[2].number("r", 0), 60);
}

TEST(LevelDescription, ParTimeReplacesTheOldOneOrGoesAfterTheLeadingComments) {
  // The time is rounded to one decimal, 72.26 to 72.3, and goes in before the first piece.
  EXPECT_EQ(withPar("# Ramps 1\n# jumps\nstraight 50\nfinish\n", 72.26),
            "# Ramps 1\n# jumps\npar 72.3\nstraight 50\nfinish\n");
  // An existing par line is replaced where it stands, and a whole number still gets its decimal:
  // 58 becomes 58.0.
  EXPECT_EQ(withPar("# a\npar 60.0\nstraight 50\nfinish\n", 58),
            "# a\npar 58.0\nstraight 50\nfinish\n");
  std::vector<ParseError> errors;
  // Without leading comments the par line must still not come between a piece and its placements,
  // so the text is parsed again and the nitro must still belong to the straight.
  LevelDescription d =
      parseDescription("T", withPar("straight 50\n  at 10 nitro\nfinish\n", 90), errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_DOUBLE_EQ(*d.par, 90);
  EXPECT_EQ(d.pieces[0].placements.size(), 1u);
}

}  // namespace
}  // namespace levels
