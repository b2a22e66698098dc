// The packaged "Stunt_GamePlay" with its level files builds the same scene whichever way it
// is read: from its files (each level file parsed once as the build reaches it), from a
// source that keeps its level files parsed for the next build, and from the JSON library's
// own reading of every file with the levels put in place by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneSource.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/services/Store.h"
#include "support/ProcessState.h"
#include "support/SceneDump.h"

using namespace engine;

namespace {

const std::filesystem::path kPackaged = SKYWAY_ASSETS;

nlohmann::json readJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

/// Puts each included file's objects in place of its entry, as the JSON library reads them.
void putLevelsInPlace(nlohmann::json& list) {
  nlohmann::json out = nlohmann::json::array();
  for (nlohmann::json& node : list) {
    if (node.contains("include")) {
      nlohmann::json level = readJson(kPackaged / node["include"].get<std::string>());
      for (nlohmann::json& o : level["objects"]) out.push_back(std::move(o));
      continue;
    }
    if (node.contains("children")) putLevelsInPlace(node["children"]);
    out.push_back(std::move(node));
  }
  list = std::move(out);
}

/// The first line where two dumps differ, with its number, or "" when they agree.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream left(a), right(b);
  std::string l, r;
  for (int line = 1;; ++line) {
    bool moreLeft = static_cast<bool>(std::getline(left, l));
    bool moreRight = static_cast<bool>(std::getline(right, r));
    if (!moreLeft && !moreRight) return "";
    if (!moreLeft || !moreRight || l != r)
      return "line " + std::to_string(line) + ":\n  " + l + "\n  " + r;
  }
}

class GamePlaySceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
    world.setSceneFolder(kPackaged / "scenes");
  }

  /// The store a player of a Multi level leaves, so the set-up on load has work to do.
  static void prepareStore() {
    Store::resetMemory();
    Store::setInt("mode", 4);
    Store::setInt("level_number", 2);
  }

  World world;
  PhysicsSystem physics{world};
};

}  // namespace

TEST_F(GamePlaySceneLoad, EveryWayOfReadingTheFilesBuildsTheSameScene) {
  std::string why;
  prepareStore();
  ASSERT_TRUE(world.loadSceneNow("Stunt_GamePlay", &why)) << why;
  std::string fromFiles = testing_support::dumpScene(world.roots());
  // The whole scene, not a part of it: the showroom, the rivals and all 67 levels' objects.
  EXPECT_GT(std::count(fromFiles.begin(), fromFiles.end(), '\n'), 19000) << fromFiles.size();

  nlohmann::json document = readJson(kPackaged / "scenes" / "Stunt_GamePlay.json");
  putLevelsInPlace(document["objects"]);
  prepareStore();
  ASSERT_TRUE(world.loadSceneFromJson(document, "Stunt_GamePlay", &why)) << why;
  EXPECT_EQ(firstDifference(fromFiles, testing_support::dumpScene(world.roots())), "");

  SceneSource source;
  ASSERT_TRUE(source.read(kPackaged / "scenes" / "Stunt_GamePlay.json", &why)) << why;
  source.keepIncludedFiles();
  for (const char* build : {"first build", "build from the kept files"}) {
    prepareStore();
    ASSERT_TRUE(world.loadSceneFromSource(source, "Stunt_GamePlay", &why)) << why;
    EXPECT_EQ(firstDifference(fromFiles, testing_support::dumpScene(world.roots())), "") << build;
  }
}
