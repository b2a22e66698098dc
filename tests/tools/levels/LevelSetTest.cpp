#include <gtest/gtest.h>

#include "tools/levels/model/LevelSet.h"

namespace fs = std::filesystem;

// The level tool takes the source tree (its assets/ beneath) or an installed data folder
// (share/skyway, laid out as assets/) for its root, and reads the same levels from either.
TEST(LevelSetTest, ASourceTreeAndAnInstalledDataFolderGiveTheSameLevels) {
  const fs::path assets = fs::path(SKYWAY_ASSETS).lexically_normal();
  const fs::path tree = assets.parent_path();
  for (const fs::path& root : {tree, assets}) {
    SCOPED_TRACE(root.string());
    EXPECT_EQ(levels::assetsFolder(root), assets);
    EXPECT_EQ(levels::descriptionFolder(root), assets / "levels" / "src");
    EXPECT_EQ(levels::levelFileFolder(root), assets / "levels");
    levels::LevelSet set;
    std::string why;
    ASSERT_TRUE(levels::loadLevels(root, {"Ramps01", "Multi"}, set, &why)) << why;
    ASSERT_GE(set.levels.size(), 2u);
    EXPECT_EQ(set.levels.front().source, assets / "levels" / "src" / "Ramps01.lvl");
    for (const levels::LoadedLevel& level : set.levels) {
      EXPECT_TRUE(level.readable) << level.target.name;
      EXPECT_TRUE(level.parseErrors.empty()) << level.target.name;
    }
  }
}
