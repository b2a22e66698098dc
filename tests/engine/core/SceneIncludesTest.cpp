#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

/// A packaged folder with a scenes folder and a levels folder beside it.
class Packaged {
 public:
  Packaged() {
    std::filesystem::create_directories(folder_ / "scenes");
    std::filesystem::create_directories(folder_ / "levels");
  }
  void write(const std::string& rel, const std::string& text) {
    std::ofstream(folder_ / rel) << text;
  }
  std::filesystem::path scene() const { return folder_.path() / "scenes" / "Main.json"; }
  /// Builds scenes/Main.json; the reason when it fails, "" when it loads.
  std::string build(World& world, SceneData& data) {
    std::string why;
    return buildScene(world, scene(), data, &why) ? std::string() : why;
  }

 private:
  testing_support::ScratchFolder folder_{"skyway-include"};
};

constexpr const char* kLevel =
    R"({"objects": [{"name": "Level1", "active": false, "children": [{"name": "Road"}]}]})";

}  // namespace

TEST(SceneIncludes, AnIncludedFileTakesThePlaceOfItsEntryAndReferencesReachIntoIt) {
  Packaged pack;
  pack.write("levels/Level1.json", kLevel);
  pack.write("scenes/Main.json", R"({"objects": [
    {"name": "Levels", "children": [{"name": "Before"}, {"include": "levels/Level1.json"},
                                    {"name": "After"}]}]})");
  World world;
  SceneData data;
  ASSERT_EQ(pack.build(world, data), "");
  ASSERT_EQ(data.roots.size(), 1u);
  std::vector<std::string> names;
  for (Transform* child : data.roots[0]->transform().children())
    names.push_back(child->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Before", "Level1", "After"}));
  Transform* road = data.roots[0]->transform().find("Level1/Road");
  ASSERT_NE(road, nullptr);
  EXPECT_FALSE(road->parent()->gameObject().activeSelf());
}

TEST(SceneIncludes, BadIncludesAreErrorsNamingTheSceneAndThePlace) {
  struct Case {
    const char* entry;
    const char* mentions;
  } cases[] = {
      {R"({"include": "/etc/passwd"})", "must be a path inside the packaged folder"},
      {R"({"include": "../secret.json"})", "may not step out"},
      {R"({"include": "levels/../../x.json"})", "may not step out"},
      {R"({"include": "levels/Missing.json"})", "missing or not a file"},
      {R"({"include": "levels"})", "missing or not a file"},
      {R"({"include": 7})", "must be a text"},
      {R"({"include": "levels/Level1.json", "name": "X"})", "an include holds nothing else"},
      {R"({"include": "levels/Nested.json"})", "includes may not nest"},
      {R"({"include": "levels/Broken.json"})", "levels/Broken.json: malformed JSON"},
      {R"({"include": "levels/NoObjects.json"})", "needs an \"objects\" list"},
  };
  Packaged pack;
  pack.write("levels/Level1.json", kLevel);
  pack.write("levels/Nested.json", R"({"objects": [{"include": "levels/Level1.json"}]})");
  pack.write("levels/Broken.json", R"({"objects": [)");
  pack.write("levels/NoObjects.json", R"({"things": []})");
  for (const Case& c : cases) {
    pack.write("scenes/Main.json",
               std::string(R"({"objects": [{"name": "Levels", "children": [)") + c.entry + "]}]}");
    World world;
    SceneData data;
    std::string why = pack.build(world, data);
    EXPECT_NE(why.find("Main.json: objects[0] > children[0]"), std::string::npos) << why;
    EXPECT_NE(why.find(c.mentions), std::string::npos) << c.entry << " -> " << why;
    EXPECT_TRUE(data.objects.empty());
  }
}

TEST(SceneIncludes, AnErrorInsideAnIncludedFileNamesThatFile) {
  Packaged pack;
  pack.write("levels/Level1.json",
             R"({"objects": [{"name": "Level1", "components": [{"type": "Nope"}]}]})");
  pack.write("scenes/Main.json", R"({"objects": [{"include": "levels/Level1.json"}]})");
  World world;
  SceneData data;
  std::string why = pack.build(world, data);
  EXPECT_NE(why.find("'Level1' (from levels/Level1.json)"), std::string::npos) << why;
  EXPECT_NE(why.find("unknown component type \"Nope\""), std::string::npos) << why;
}
