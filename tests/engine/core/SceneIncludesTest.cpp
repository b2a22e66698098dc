#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

/// A packaged folder with a scenes folder and a levels folder beside it.
class Packaged {
 public:
  // Both folders must exist before write is called, because an output file stream does not create
  // missing directories.
  Packaged() {
    std::filesystem::create_directories(folder_ / "scenes");
    std::filesystem::create_directories(folder_ / "levels");
  }
  void write(const std::string& rel, const std::string& text) {
    // The temporary stream closes at the end of the statement, so a build straight afterwards
    // reads the whole text.
    std::ofstream(folder_ / rel) << text;
  }
  std::filesystem::path scene() const { return folder_.path() / "scenes" / "Main.json"; }
  /// Builds scenes/Main.json; the reason when it fails, "" when it loads.
  std::string build(World& world, SceneData& data) {
    std::string why;
    // Returning the reason lets a test compare with "" and see the loader's message when the build
    // fails unexpectedly.
    return buildScene(world, scene(), data, &why) ? std::string() : why;
  }

 private:
  testing_support::ScratchFolder folder_{"skyway-include"};
};

// The inactive flag and the child are there to be found again after the include, as a sign that
// the file's content came through.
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
  // The included object must stand where its entry stood, not at the end after the scene's own
  // children.
  EXPECT_EQ(names, (std::vector<std::string>{"Before", "Level1", "After"}));
  Transform* road = data.roots[0]->transform().find("Level1/Road");
  ASSERT_NE(road, nullptr);
  // The flag set in the included file arrives with its object, and the path lookup above reaches
  // Road although its parent is inactive.
  EXPECT_FALSE(road->parent()->gameObject().activeSelf());
}

TEST(SceneIncludes, AMalformedEntryFailsTheSceneAFileThatCannotBeBuiltIsLeftOut) {
  struct Case {
    const char* entry;
    const char* mentions;
    bool sceneFails;  // the entry itself is wrong: the scene is at fault
  } cases[] = {
      {R"({"include": "/etc/passwd"})", "must be a path inside the packaged folder", true},
      {R"({"include": "../secret.json"})", "may not step out", true},
      {R"({"include": "levels/../../x.json"})", "may not step out", true},
      {R"({"include": 7})", "must be a text", true},
      {R"({"include": "levels/Level1.json", "name": "X"})", "an include holds nothing else", true},
      {R"({"include": "levels/Missing.json"})", "missing or not a file", false},
      {R"({"include": "levels"})", "missing or not a file", false},
      {R"({"include": "levels/Nested.json"})", "includes may not nest", false},
      {R"({"include": "levels/Broken.json"})", "levels/Broken.json: malformed JSON", false},
      {R"({"include": "levels/NoObjects.json"})", "needs an \"objects\" list", false},
  };
  Packaged pack;
  pack.write("levels/Level1.json", kLevel);
  pack.write("levels/Nested.json", R"({"objects": [{"include": "levels/Level1.json"}]})");
  pack.write("levels/Broken.json", R"({"objects": [)");
  pack.write("levels/NoObjects.json", R"({"things": []})");
  for (const Case& c : cases) {
    pack.write("scenes/Main.json", std::string(R"({"objects": [{"name": "Levels", "children": [)") +
                                       c.entry + R"(, {"name": "Next"}]}]})");
    World world;
    SceneData data;
    std::string why = pack.build(world, data);
    if (c.sceneFails) {
      EXPECT_NE(why.find("Main.json: objects[0] 'Levels' > children[0]: "), std::string::npos)
          << why;
      EXPECT_NE(why.find(c.mentions), std::string::npos) << c.entry << " -> " << why;
      EXPECT_TRUE(data.objects.empty());
      continue;
    }
    ASSERT_EQ(why, "") << c.entry;
    ASSERT_EQ(data.leftOut.size(), 1u) << c.entry;
    EXPECT_NE(data.leftOut[0].find("objects[0] 'Levels' > children[0]: "), std::string::npos)
        << data.leftOut[0];
    EXPECT_NE(data.leftOut[0].find(c.mentions), std::string::npos) << data.leftOut[0];
    ASSERT_EQ(data.objects.size(), 2u) << c.entry;  // the rest of the scene stands
    EXPECT_EQ(data.objects[1]->name(), "Next");
  }
}

TEST(SceneIncludes, AnErrorInsideAnIncludedFileNamesThatFileAndLeavesItOut) {
  Packaged pack;
  pack.write("levels/Level1.json",
             R"({"objects": [{"name": "Level1", "children": [{"name": "Road"}, {"name": "Bad",
                 "components": [{"type": "Nope"}]}]}]})");
  pack.write("levels/Level2.json", R"({"objects": [{"name": "Level2"}]})");
  pack.write("scenes/Main.json", R"({"objects": [{"name": "Levels", "children": [
    {"include": "levels/Level1.json"}, {"include": "levels/Level2.json"}]},
    {"name": "Start", "components": [{"type": "Probe", "other": "Levels/Level1/Road",
                                      "others": ["Levels/Level2"]}]}]})");
  World world;
  SceneData data;
  ASSERT_EQ(pack.build(world, data), "");
  ASSERT_EQ(data.leftOut.size(), 1u);
  EXPECT_NE(data.leftOut[0].find("'Level1' (from levels/Level1.json)"), std::string::npos)
      << data.leftOut[0];
  EXPECT_NE(data.leftOut[0].find("unknown component type \"Nope\""), std::string::npos)
      << data.leftOut[0];
  // The levels folder holds the good level only; a reference into the left-out one is empty,
  // one into the good one reaches it.
  std::vector<std::string> names;
  for (Transform* child : data.roots[0]->transform().children())
    names.push_back(child->gameObject().name());
  EXPECT_EQ(names, std::vector<std::string>{"Level2"});
  for (const auto& o : data.objects) EXPECT_NE(o->name(), "Road");
  auto* start = data.roots[1]->getComponent<testing_support::Probe>();
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->other);
  ASSERT_EQ(start->others.size(), 1u);
  EXPECT_TRUE(start->others[0]);
}

// Included files are read twice (their objects first, their fields once every object of the
// scene stands), so references must still reach across files and out of them both ways.
TEST(SceneIncludes, FieldsOfIncludedFilesReachObjectsBuiltBeforeAndAfterThem) {
  Packaged pack;
  // Road points at an object of the main scene that is built later, at another included file that
  // is built later, and at itself.
  pack.write("levels/A.json", R"({"objects": [{"name": "A", "children": [{"name": "Road",
    "components": [{"type": "Probe", "label": "a", "other": "Canvas/Panel",
                    "others": ["Levels/B", "Levels/A/Road"]}]}]}]})");
  // The Quiet between the two Probes makes component positions matter. If the second reading
  // counted wrongly, the fields of b1 and b2 would land on the wrong component.
  pack.write("levels/B.json", R"({"objects": [{"name": "B", "components": [
    {"type": "Probe", "label": "b1", "other": "Levels/A/Road"},
    {"type": "Quiet"}, {"type": "Probe", "label": "b2", "other": "Start"}]}]})");
  pack.write("scenes/Main.json", R"({"objects": [
    {"name": "Start", "components": [{"type": "Probe", "label": "s", "other": "Levels/B"}]},
    {"name": "Levels", "children": [{"include": "levels/A.json"}, {"name": "Between"},
                                    {"include": "levels/B.json"}]},
    {"name": "Canvas", "children": [{"name": "Panel"}]}]})");
  World world;
  SceneData data;
  ASSERT_EQ(pack.build(world, data), "");
  // Finds the nth Probe, counted from 0, on the object at a path whose first part names a root.
  // "Levels/A/Road" selects the root Levels and looks up "A/Road" below it.
  auto probe = [&](const std::string& path, size_t nth = 0) {
    // Without a slash this is npos; substr then yields the whole path, and the root itself is the
    // object wanted.
    size_t slash = path.find('/');
    GameObject* o = nullptr;
    for (GameObject* r : data.roots) {
      if (r->name() != path.substr(0, slash)) continue;
      Transform* t = slash == std::string::npos ? &r->transform()
                                                : r->transform().find(path.substr(slash + 1));
      if (t) o = &t->gameObject();
    }
    EXPECT_NE(o, nullptr) << path;
    std::vector<testing_support::Probe*> all = o->getComponents<testing_support::Probe>();
    EXPECT_GT(all.size(), nth) << path;
    // at() throws when nth is too large, instead of reading past the end.
    return all.at(nth);
  };
  // An empty reference gives "none", so a link that was not resolved fails as a readable mismatch
  // instead of a null access.
  auto nameOf = [](const Ref<GameObject>& r) { return r ? r->name() : std::string("none"); };
  testing_support::Probe* a = probe("Levels/A/Road");
  EXPECT_EQ(a->label, "a");
  EXPECT_EQ(nameOf(a->other), "Panel");
  ASSERT_EQ(a->others.size(), 2u);
  EXPECT_EQ(nameOf(a->others[0]), "B");
  EXPECT_EQ(nameOf(a->others[1]), "Road");
  EXPECT_EQ(probe("Levels/B", 0)->label, "b1");
  EXPECT_EQ(nameOf(probe("Levels/B", 0)->other), "Road");
  EXPECT_EQ(probe("Levels/B", 1)->label, "b2");
  EXPECT_EQ(nameOf(probe("Levels/B", 1)->other), "Start");
  EXPECT_EQ(nameOf(probe("Start")->other), "B");
  std::vector<std::string> order;
  // Roots keep the order of the file, Start, Levels, Canvas, so index 1 is Levels.
  for (Transform* child : data.roots[1]->transform().children())
    order.push_back(child->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"A", "Between", "B"}));
}

TEST(SceneIncludes, AFieldErrorInAnIncludedFileNamesThatFileAndItsPlaceAndLeavesItOut) {
  Packaged pack;
  pack.write("levels/A.json", R"({"objects": [{"name": "A", "components": [{"type": "Quiet"},
    {"type": "Probe", "other": "Nowhere"}]}]})");
  pack.write("scenes/Main.json",
             R"({"objects": [{"name": "First"}, {"include": "levels/A.json"}]})");
  World world;
  SceneData data;
  ASSERT_EQ(pack.build(world, data), "");
  ASSERT_EQ(data.leftOut.size(), 1u);
  EXPECT_NE(data.leftOut[0].find("objects[1] 'A' (from levels/A.json) > components[1] Probe"),
            std::string::npos)
      << data.leftOut[0];
  EXPECT_NE(data.leftOut[0].find("no object at path 'Nowhere'"), std::string::npos);
  ASSERT_EQ(data.objects.size(), 1u);
  EXPECT_EQ(data.objects[0]->name(), "First");
  ASSERT_EQ(data.roots.size(), 1u);
}

TEST(SceneIncludes, AnIncludeInADocumentWithoutAFileIsAnError) {
  World world;
  SceneData data;
  std::string why;
  // Only parsed JSON and the label "doc" are passed, so there is no folder from which the include
  // path could be resolved.
  EXPECT_FALSE(buildSceneFromJson(
      world, nlohmann::json::parse(R"({"objects": [{"include": "levels/A.json"}]})"), "doc", data,
      &why));
  EXPECT_NE(why.find("doc: objects[0]: an include needs the scene to be read from its file"),
            std::string::npos)
      << why;
}
