/*
 * Saves and loads ghost traces as real files in a scratch data folder, one file per mode and level
 * under ghosts. It covers the round trip, files that must be refused, and saves that replace a
 * file or fail. Refusals and failed saves are judged by the return value together with the log.
 * The log is shared by the process and takeRecent empties it, so lines must be drained before the
 * step whose messages are counted.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "game/outcomes/GhostFiles.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

namespace {

// Builds a trace that decoding accepts: a digest of full length and a finish time that agrees with
// the last pose. The extra pose is the one at time 0, so at 20 samples a second a 12 s drive has
// 241 poses.
GhostTrace drive(int mode, int level, float seconds) {
  GhostTrace trace;
  trace.levelDigest = std::string(64, 'c');
  trace.mode = mode;
  trace.level = level;
  int poses = static_cast<int>(seconds * GhostTrace::kSampleRate) + 1;
  for (int k = 0; k < poses; ++k)
    trace.poses.push_back({{0, 0, static_cast<float>(k)}, engine::Quaternion::identity()});
  trace.finishSeconds = seconds;
  return trace;
}

std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  // Tests may write a ghost before any save has made the folder.
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream closes at the end of the statement, so the bytes are written out before a
  // load reads them.
  std::ofstream(file, std::ios::binary) << bytes;
}

class GhostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    // Drops lines from before the test, which would upset the exact counts below.
    engine::Log::takeRecent();
  }
  void TearDown() override { test::resetProcessState(); }
  testing_support::ScratchFolder data{"skyway-ghosts"};
};

}  // namespace

TEST_F(GhostFiles, SavedAsItsLevelsFileAndReadBack) {
  ASSERT_TRUE(ghost_files::save(data.path(), drive(2, 4, 31.5f)));
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "ghosts/2_4.ghost"));
  std::optional<GhostTrace> back = ghost_files::load(data.path(), 2, 4);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->finishSeconds, 31.5f);
  EXPECT_EQ(back->poses.size(), drive(2, 4, 31.5f).poses.size());
  EXPECT_FALSE(ghost_files::load(data.path(), 2, 5)) << "another level has none";
  // Nothing but the file itself is left in the folder: the temporary was renamed.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data / "ghosts")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
  EXPECT_TRUE(engine::Log::takeRecent().empty()) << "a good file says nothing";
}

TEST_F(GhostFiles, ADamagedOrForeignFileIsIgnoredWithOneLogLine) {
  // Made for mode 0, level 1, the slot loaded below, so the damaged cases differ from a good file
  // only by their damage.
  const std::string whole = drive(0, 1, 12).encode();
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"truncated", whole.substr(0, whole.size() - 7)},
      {"garbage", std::string(5000, 'x')},
      {"damaged",
       [&] {
         std::string b = whole;
         // Flips one bit among the poses. The length stays right, so size alone cannot give the
         // damage away.
         b[150] = static_cast<char>(b[150] ^ 1);
         return b;
       }()},
      {"another level's ghost under this level's name", drive(0, 2, 12).encode()},
      {"another mode's ghost under this level's name", drive(1, 1, 12).encode()},
  };
  for (const Case& c : cases) {
    writeBytes(data / "ghosts/0_1.ghost", c.bytes);
    EXPECT_FALSE(ghost_files::load(data.path(), 0, 1)) << c.what;
    std::vector<std::string> lines = engine::Log::takeRecent();
    // Stops the test here if there is no line, because the next check reads lines[0].
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find("0_1.ghost ignored"), std::string::npos) << lines[0];
    // Loading must neither delete nor repair a file it refuses.
    EXPECT_EQ(readBytes(data / "ghosts/0_1.ghost"), c.bytes) << "left alone: " << c.what;
  }
  // A folder in the file's place, and a file too large to be a ghost.
  std::filesystem::remove(data / "ghosts/0_1.ghost");
  std::filesystem::create_directories(data / "ghosts/0_1.ghost");
  EXPECT_FALSE(ghost_files::load(data.path(), 0, 1));
  EXPECT_EQ(engine::Log::takeRecent().size(), 1u);
  // 2 << 20 is 2,097,152 bytes. Another level's name is used because 0_1.ghost is now a folder.
  writeBytes(data / "ghosts/3_0.ghost", std::string(2 << 20, 'g'));
  EXPECT_FALSE(ghost_files::load(data.path(), 3, 0));
  EXPECT_EQ(engine::Log::takeRecent().size(), 1u);
}

TEST_F(GhostFiles, ASaveReplacesTheWholeFileOrLeavesTheOldOne) {
  ASSERT_TRUE(ghost_files::save(data.path(), drive(4, 0, 50)));
  // The saves below go 50, 40, then 50 s again, and the last must give these same bytes for the
  // final comparison to hold. So save does not compare times: a slower drive replaces a faster
  // one.
  const std::string before = readBytes(data / "ghosts/4_0.ghost");
  ASSERT_TRUE(ghost_files::save(data.path(), drive(4, 0, 40)));
  EXPECT_EQ(ghost_files::load(data.path(), 4, 0)->finishSeconds, 40);
  // A folder that cannot be written: the save fails, says so, and the kept file stays whole.
  ASSERT_TRUE(ghost_files::save(data.path(), drive(4, 0, 50)));
  // Without write permission on the folder no file can be created or renamed in it, even though
  // the ghost itself is still writable.
  std::filesystem::permissions(data / "ghosts", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  // Permissions do not bind root, so a probe that opens means the failure cannot be provoked and
  // its checks are skipped.
  bool writable = std::ofstream(data / "ghosts/probe").good();  // root writes anyway
  engine::Log::takeRecent();
  bool saved = ghost_files::save(data.path(), drive(4, 0, 30));
  // Write access comes back before the checks, so the folder is usable again whatever they find.
  std::filesystem::permissions(data / "ghosts", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  if (!writable) {
    EXPECT_FALSE(saved);
    EXPECT_EQ(engine::Log::takeRecent().size(), 1u);
    EXPECT_EQ(readBytes(data / "ghosts/4_0.ghost"), before);
  }
  // A data folder that is a file: nothing can be made under it.
  writeBytes(data / "plain", "x");
  EXPECT_FALSE(ghost_files::save(data / "plain", drive(0, 0, 5)));
}
