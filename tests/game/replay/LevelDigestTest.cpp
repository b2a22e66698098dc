/*
 * Checks the fingerprint of a level's data: the same text for the same bytes, a different one for
 * each level tried, and an empty one where the level or its track file does not exist. The test
 * reads the packaged assets first, then points the application's paths at a scratch copy it can
 * alter, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/services/Application.h"
#include "game/outcomes/LevelDigest.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(LevelDigest, NamesEachLevelsDataAndChangesWithIt) {
  engine::Application::setPaths(SKYWAY_ASSETS, fs::temp_directory_path());
  const std::string ramps1 = level_digest::levelDigest(0, 0);
  ASSERT_EQ(ramps1.size(), 64u);
  EXPECT_EQ(ramps1.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(level_digest::levelDigest(0, 0), ramps1) << "the same data, the same text";
  // Ramps20 drives Ramps05's track but is a level of its own all the same.
  std::set<std::string> seen;
  // insert reports false for a value already in the set, so two levels sharing a digest fail here.
  for (auto [mode, level] : {std::pair{0, 0}, {0, 4}, {0, 19}, {1, 7}, {2, 2}, {3, 1}, {4, 11}})
    EXPECT_TRUE(seen.insert(level_digest::levelDigest(mode, level)).second) << mode << " " << level;
  for (auto [mode, level] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 25}, {3, 4}})
    EXPECT_EQ(level_digest::levelDigest(mode, level), "") << mode << " " << level;

  // A copy of the packaged levels with one byte of one track changed.
  testing_support::ScratchFolder scratch("skyway-digest");
  const fs::path& copy = scratch.path();
  fs::create_directories(copy / "levels");
  fs::copy_file(fs::path(SKYWAY_ASSETS) / "levels" / "Ramps01.json",
                copy / "levels" / "Ramps01.json");
  engine::Application::setPaths(copy, fs::temp_directory_path());
  EXPECT_EQ(level_digest::levelDigest(0, 0), ramps1);
  {
    // The inner block closes the stream, which puts the extra space on disk before the next digest
    // is taken. The JSON still means the same, so this shows that bytes count, not parsed values.
    std::ofstream out(copy / "levels" / "Ramps01.json", std::ios::app);
    out << ' ';
  }
  EXPECT_NE(level_digest::levelDigest(0, 0), ramps1);
  fs::remove(copy / "levels" / "Ramps01.json");
  EXPECT_EQ(level_digest::levelDigest(0, 0), "") << "no track file, no fingerprint";
}

}  // namespace
