/*
 * Checks how the packaged data folder is found from a program's path: folders are laid out in a
 * scratch directory, then a table maps program paths to the data folder or to an empty path.
 */
#include <gtest/gtest.h>

#include "engine/services/InstallLayout.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using engine::InstallLayout;

TEST(InstallLayoutTest, TheDataLiesBesideTheProgramsInTheUsualLayout) {
  // GNUInstallDirs' defaults: bin/ and share/, whatever the prefix.
  EXPECT_EQ(InstallLayout::dataFromBin(), fs::path("../share/skyway"));
}

TEST(InstallLayoutTest, OnlyAFolderHoldingScenesBesideTheProgramIsTakenForTheData) {
  testing_support::ScratchFolder scratch("skyway-install");
  const fs::path prefix = scratch / "usr";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "skyway" / "scenes");
  fs::create_directories(scratch / "build" / "tests");
  fs::create_directories(scratch / "half" / "bin");
  fs::create_directories(scratch / "half" / "share" / "skyway");  // no scenes: not our data

  // Only folders exist on disk, no programs, so each answer has to come from the path and the
  // folders around it. An expected {} stands for an empty path.
  struct Case {
    fs::path exe;
    fs::path expected;
  };
  // fs::path compares element by element, so a "." left over in the result for bin/./skyway would
  // fail that case.
  const Case cases[] = {
      {prefix / "bin" / "skyway", prefix / "share" / "skyway"},
      {prefix / "bin" / "skyway-levels", prefix / "share" / "skyway"},
      {prefix / "bin" / "." / "skyway", prefix / "share" / "skyway"},
      {scratch / "build" / "skyway", {}},
      {scratch / "build" / "tests" / "engine_tests", {}},
      {scratch / "half" / "bin" / "skyway", {}},
      {scratch / "nowhere" / "bin" / "skyway", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InstallLayout::packagedDirBeside(c.exe), c.expected) << c.exe;
}

TEST(InstallLayoutTest, ATestBinaryOfTheBuildTreeIsNoInstall) {
  EXPECT_TRUE(InstallLayout::installedPackagedDir().empty());
}
