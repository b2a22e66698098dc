/*
 * Runs level text through the parser and checks the pieces, options, placements and par time it
 * returns, and the faults it adds to the caller's list. The parser goes on past a bad line, so a
 * test can look at both the description and the whole list of faults after one call. Further tests
 * rewrite the par line in the text and parse the result again, and check that texts and files over
 * the limits are refused with a reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ScratchFolder.h"
#include "tools/levels/model/LevelDescription.h"
#include "tools/levels/model/LevelSet.h"

namespace levels {
namespace {

struct BadCase {
  const char* text;
  int line;
  const char* message;  // a part of the message
};

TEST(LevelDescription, ReportsEachFaultWithItsLine) {
  // Apart from its one fault each text is valid, mostly down to the closing 'finish', because the
  // loop below asks for exactly one error. A refused piece must therefore not bring a second fault
  // with it.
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
      // Numbers past sane ranges, each named with its line and the range.
      {"straight 1e7\nfinish\n", 1, "'straight' length out of range (0 to 3000)"},
      {"curve 90 r 1e9\nfinish\n", 1, "'r' out of range (5 to 2000)"},
      {"ramp 40 rise 1e300\nfinish\n", 1, "'rise' out of range"},
      {"bank 90 r 60 tilt 89\nfinish\n", 1, "'tilt' out of range"},
      {"loop 1e8\nfinish\n", 1, "'loop' radius out of range"},
      {"par 1e300\nstraight 50\nfinish\n", 1, "'par' out of range"},
      {"straight 50\n  at 1e300 nitro\nfinish\n", 2, "'at' distance out of range"},
      {"straight 50\n  at 5 flag side 1e9\nfinish\n", 2, "'side' out of range"},
      {"straight 50\n  at 5 enemy period 1e6\nfinish\n", 2, "'period' out of range"},
      {"straight 50\n  at 5 stunt 1e12\nfinish\n", 2, "'stunt' length out of range"},
  };
  for (const BadCase& c : cases) {
    // A new list for each case, so that the count of one belongs to this text alone.
    std::vector<ParseError> errors;
    parseDescription("Test", c.text, errors);
    // Must be an ASSERT: errors[0] is read next and does not exist when the list is empty. A
    // failure here also ends the test, leaving the later cases unchecked.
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
  // The message is only evaluated when the check fails, that is when the list has a first error to
  // show.
  ASSERT_TRUE(errors.empty()) << errors[0].message;
  EXPECT_EQ(d.name, "Ramps07");
  ASSERT_TRUE(d.par.has_value());
  EXPECT_DOUBLE_EQ(*d.par, 81.5);
  // Bank, lift and finish: 'finish' is a piece like the others and may carry options, here its own
  // radius of 60.
  ASSERT_EQ(d.pieces.size(), 3u);
  const PieceSpec& bank = d.pieces[0];
  EXPECT_EQ(bank.kind, "bank");
  EXPECT_DOUBLE_EQ(bank.value, -60);
  EXPECT_DOUBLE_EQ(bank.number("r", 0), 45);
  EXPECT_DOUBLE_EQ(bank.number("tilt", 0), 12);
  EXPECT_EQ(bank.line, 3);
  // Placements stay in the order written, not sorted by distance: the stunt at 5 comes last, after
  // those at 10 and 20.
  ASSERT_EQ(bank.placements.size(), 3u);
  EXPECT_LT(*bank.placements[0].side, 0);  // left
  EXPECT_DOUBLE_EQ(*bank.placements[1].side, 3);
  EXPECT_DOUBLE_EQ(bank.placements[1].period, 2.5);
  EXPECT_DOUBLE_EQ(bank.placements[2].length, 40);
  EXPECT_EQ(bank.placements[2].line, 6);
  EXPECT_EQ(d.pieces[1].tag, "CarThoraAgyNew");
  EXPECT_DOUBLE_EQ(d.pieces[2].number("r", 0), 60);
}

TEST(LevelDescription, ParTimeReplacesTheOldOneOrGoesAfterTheLeadingComments) {
  // There is no par line yet, so one is put in below the leading comments, with the time written
  // to a tenth: 72.26 becomes 72.3.
  EXPECT_EQ(withPar("# Ramps 1\n# jumps\nstraight 50\nfinish\n", 72.26),
            "# Ramps 1\n# jumps\npar 72.3\nstraight 50\nfinish\n");
  // An existing par line is replaced where it stands, and a whole number still gets its decimal:
  // 58 becomes 58.0.
  EXPECT_EQ(withPar("# a\npar 60.0\nstraight 50\nfinish\n", 58),
            "# a\npar 58.0\nstraight 50\nfinish\n");
  // With no comments at the top, the new text is parsed again rather than compared. The placement
  // must still belong to its piece after the par line has gone in.
  std::vector<ParseError> errors;
  LevelDescription d =
      parseDescription("T", withPar("straight 50\n  at 10 nitro\nfinish\n", 90), errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_DOUBLE_EQ(*d.par, 90);
  EXPECT_EQ(d.pieces[0].placements.size(), 1u);
}

TEST(LevelDescription, ADescriptionTooLongIsRefusedWithoutReadingItAll) {
  std::string many;
  // A thousand pieces against a limit of 400. One error is expected, not one for each of the 600
  // pieces too many.
  for (int i = 0; i < 1000; ++i) many += "straight 10\n";
  many += "finish\n";
  std::vector<ParseError> errors;
  LevelDescription d = parseDescription("Test", many, errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("more than 400 pieces"), std::string::npos);
  EXPECT_LE(d.pieces.size(), 400u);

  // The list is used a second time, so it is emptied first; otherwise the error from the text
  // above would be counted again.
  errors.clear();
  // One byte over the limit. The text has no 'finish' either, yet the size must be the only fault
  // reported.
  parseDescription("Test", std::string(kMaxDescriptionBytes + 1, '#'), errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("larger than 256 KiB"), std::string::npos);
}

TEST(LevelDescription, OnlyAPlainFileOfBoundedSizeIsReadAsADescription) {
  testing_support::ScratchFolder scratch{"skyway-lvl-files"};
  // The stream is a temporary, so the file is written out and closed at the end of the statement,
  // before it is read below.
  std::ofstream(scratch.path() / "ok.lvl") << "straight 50\nfinish\n";
  std::ofstream(scratch.path() / "huge.lvl") << std::string(kMaxDescriptionBytes + 10, '#');
  // A link to a device that never comes to an end: reading it until the end of file would not
  // return, so it has to be refused by its kind.
  std::filesystem::create_symlink("/dev/zero", scratch.path() / "zero.lvl");
  std::filesystem::create_directory(scratch.path() / "folder.lvl");
  struct Case {
    const char* file;
    bool ok;
    const char* why;
  } cases[] = {{"ok.lvl", true, ""},
               {"huge.lvl", false, "larger than 256 KiB"},
               {"zero.lvl", false, "not a plain file"},
               {"folder.lvl", false, "not a plain file"},
               {"missing.lvl", false, "does not exist"}};
  for (const Case& c : cases) {
    std::string text, why;
    EXPECT_EQ(readDescriptionFile(scratch.path() / c.file, text, &why), c.ok) << c.file;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.file << ": " << why;
  }
}

}  // namespace
}  // namespace levels
