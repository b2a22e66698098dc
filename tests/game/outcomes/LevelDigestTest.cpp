/*
 * Checks the digest that identifies a level's drive, taken from its table row and its level file.
 * Equal drives must share a digest, different ones must not, and a level that is unknown or cannot
 * be read gives an empty string. The folder is passed in or, when left out, is the packaged folder
 * set on Application. Tests that change files work on copies in a scratch folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/services/Application.h"
#include "game/flow/LevelTables.h"
#include "game/outcomes/LevelDigest.h"
#include "support/ScratchFolder.h"

using level_digest::levelDigest;

namespace {

const std::filesystem::path kAssets = SKYWAY_ASSETS;

/// Two rows that set up the same drive: the same track, finish, boundary and sky.
bool sameDrive(const level_tables::LevelRow& a, const level_tables::LevelRow& b) {
  return a.entry == b.entry && a.finish == b.finish && a.finishYaw == b.finishYaw &&
         a.boundary == b.boundary && a.sky == b.sky;
}

bool isHexDigest(const std::string& text) {
  // The length check also turns away the empty string, in which find_first_not_of finds nothing
  // wrong.
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

/// A copy of one level file beside nothing else, to be edited.
std::filesystem::path copyLevelFile(const testing_support::ScratchFolder& folder,
                                    const std::string& name) {
  std::filesystem::create_directories(folder / "levels");
  std::filesystem::path to = folder.path() / "levels" / name;
  // copy_file throws if the target exists, so each level file can be copied only once into a
  // folder.
  std::filesystem::copy_file(kAssets / "levels" / name, to);
  return to;
}

}  // namespace

TEST(LevelDigest, EveryLevelHasOneAndOnlySharedDrivesShareIt) {
  std::set<std::string> seen;
  size_t drives = 0;
  for (int mode = 0; mode < static_cast<int>(level_tables::kModeNames.size()); ++mode) {
    auto rows = level_tables::rowsOf(mode);
    for (size_t level = 0; level < rows.size(); ++level) {
      std::string digest = levelDigest(mode, static_cast<int>(level), kAssets);
      EXPECT_TRUE(isHexDigest(digest)) << mode << " " << level << ": '" << digest << "'";
      seen.insert(digest);
      // Only earlier rows of the same mode are searched, so a drive shared between two modes would
      // count twice and fail the final comparison.
      bool repeats = false;
      for (size_t earlier = 0; earlier < level; ++earlier)
        repeats |= sameDrive(rows[earlier], rows[level]);
      // Counts a drive at its first row only. Index 20 of mode 0 repeats index 5, so it adds
      // nothing here, and its equal digest adds nothing to seen.
      drives += repeats ? 0 : 1;
    }
  }
  // Ramps level 21 drives level 6's track to the same finish: one drive, one digest.
  EXPECT_EQ(levelDigest(0, 5, kAssets), levelDigest(0, 20, kAssets));
  EXPECT_EQ(seen.size(), drives) << "every other pair of levels tells apart";
}

TEST(LevelDigest, UnknownLevelsAndUnreadableFilesGiveNone) {
  struct Case {
    int mode;
    int level;
  };
  // Levels count from 0, so the row count is the first index past the end.
  const int ramps = static_cast<int>(level_tables::rowsOf(0).size());
  for (Case c : {Case{-1, 0}, Case{5, 0}, Case{0, -1}, Case{0, ramps}, Case{99, 99}})
    EXPECT_EQ(levelDigest(c.mode, c.level, kAssets), "") << c.mode << " " << c.level;
  testing_support::ScratchFolder empty("skyway-digest");
  EXPECT_EQ(levelDigest(0, 0, empty.path()), "") << "no level file";
  EXPECT_EQ(levelDigest(0, 0, ""), "") << "no packaged folder given";
}

TEST(LevelDigest, AnyChangeToTheLevelFileChangesIt) {
  testing_support::ScratchFolder folder("skyway-digest");
  std::filesystem::path file = copyLevelFile(folder, "Death01.json");
  const std::string original = levelDigest(2, 0, folder.path());
  // The same bytes in another folder give the same digest, so the path plays no part. The later
  // comparisons rest on this.
  ASSERT_EQ(original, levelDigest(2, 0, kAssets));
  {
    // Opening for both reading and writing keeps the content, so one byte is replaced and the size
    // stays the same. The block closes the stream, which writes the change out before the digest
    // is taken.
    std::fstream edit(file, std::ios::in | std::ios::out | std::ios::binary);
    edit.seekp(200);
    edit.put('#');
  }
  EXPECT_NE(levelDigest(2, 0, folder.path()), original);
  std::ofstream(file, std::ios::app) << "\n";
  // The target is still there, so overwriting has to be asked for. It undoes both the changed byte
  // and the added newline.
  std::filesystem::copy_file(kAssets / "levels" / "Death01.json", file,
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(levelDigest(2, 0, folder.path()), original) << "the bytes back, the digest back";
}

TEST(LevelDigest, ReadsThePackagedFolderTheGameRunsFrom) {
  testing_support::ScratchFolder folder("skyway-digest");
  copyLevelFile(folder, "Galaxy02.json");
  // Points the process at the scratch folder, where only one level file exists, so a digest read
  // from anywhere else would show up in the last check.
  engine::Application::setPaths(folder.path(), folder.path());
  // Level index 1 of mode 3 is Galaxy02: indices start at 0, file numbers at 1.
  EXPECT_EQ(levelDigest(3, 1), levelDigest(3, 1, kAssets));
  EXPECT_EQ(levelDigest(3, 0), "") << "only Galaxy02 was copied";
}
