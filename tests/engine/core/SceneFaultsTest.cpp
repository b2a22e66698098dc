/*
 * Feeds damaged scene files, folders, pipes and build lists to the loader and checks that each is
 * refused with a message naming the file and, inside a scene, the place. The fixture first loads a
 * good scene, so that each failed load can also be checked for leaving that scene in place. Most
 * scene texts go through failureOf, which tries both ways of loading: at once, with the reason
 * returned, and by request at the end of a frame, where the failure shows in the log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

/// A component whose setter refuses values the way code does: with a standard exception,
/// or with something that is not an exception type at all.
class Fussy : public Component {
  SKYWAY_COMPONENT_DECL(Fussy)

 public:
  int count() const { return count_; }
  // Both checks come before the assignment, so a refused value leaves the old count. The thrown
  // int does not derive from std::exception and passes any handler for that type; only a catch-all
  // stops it.
  void setCount(int n) {
    if (n < 0) throw std::out_of_range("count below zero");
    if (n == 13) throw 13;
    count_ = n;
  }

 private:
  /// How many, 0 or more.
  int count_ = 0;
};

// Registered through its setter, so a "count" in a scene file runs the checks in setCount and its
// exceptions arise in the middle of loading.
SKYWAY_COMPONENT(Fussy, engine::Component) {
  t.property("count", &Fussy::count, &Fussy::setCount, "how many, 0 or more");
}

/// A root "n0" with children nested `depth` levels below it ("n1" ... "n<depth>").
std::string chain(int depth) {
  std::string text = R"({"objects": [)";
  // Opens depth + 1 objects and a children list in each but the last; the second loop and the
  // final text close them again. chain(1) gives {"objects": [{"name": "n0", "children": [{"name":
  // "n1"}]}]}.
  for (int i = 0; i <= depth; ++i) {
    text += R"({"name": "n)" + std::to_string(i) + "\"";
    if (i < depth) text += R"(, "children": [)";
  }
  for (int i = 0; i < depth; ++i) text += "}]";
  return text + "}]}";
}

class SceneFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    Fussy::staticType();  // known by name to scene files
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir() / "Good.json") << R"({"objects": [{"name": "Keeper"}]})";
    world.setSceneFolder(dir());
    std::string why;
    ASSERT_TRUE(world.loadSceneNow("Good", &why)) << why;
  }
  const std::filesystem::path& dir() const { return scratch.path(); }
  /// Writes the scene, loads it now and by a request at the end of a frame; both must fail
  /// and keep the scene in place. The reason of the direct load.
  std::string failureOf(const std::string& text) {
    std::ofstream(dir() / "Bad.json") << text;
    std::string scene = world.sceneName();
    std::vector<GameObject*> roots = world.roots();
    std::string why;
    EXPECT_FALSE(world.loadSceneNow("Bad", &why));
    // Throws away what was logged so far, so that the lines checked below can only come from the
    // requested load.
    Log::takeRecent();
    world.requestLoad("Bad");
    // The request is carried out in this frame and returns no result, so a log line and the
    // unchanged scene are the only signs of its failure.
    world.runFrame(1.0 / 60);
    std::vector<std::string> lines = Log::takeRecent();
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(world.sceneName(), scene);
    EXPECT_EQ(world.roots(), roots) << "the current scene stays";
    return why;
  }
  // Declared before the world, so the folder is removed only after the world has been destroyed.
  testing_support::ScratchFolder scratch{"skyway-faults"};
  World world;
};

}  // namespace

TEST_F(SceneFaultsTest, AnyFailureWhileLoadingIsAnErrorNamingTheFileAndObject) {
  struct Case {
    std::string scene;
    const char* mentions;
  };
  // The values sit at the edges of what a conversion could hide. 18446744073709551615 is 2^64 - 1
  // and would turn into -1 if narrowed to a signed type, and 1.5 would be cut to 1. 1e999 does not
  // fit a double, so the parser already refuses it, while 2e6 parses and fails the range check.
  // The last scene nests one level too deep, so n64 is accepted and its child is refused.
  const std::vector<Case> cases = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Fussy", "count": -1}]}]})",
       "objects[0] 'A' > components[0] Fussy: field \"count\": count below zero"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Fussy", "count": 13}]}]})",
       "objects[0] 'A' > components[0] Fussy: field \"count\": unexpected failure"},
      {R"({"objects": [{"name": "A", "layer": 32}]})",
       "objects[0] 'A': \"layer\" must be an integer from 0 to 31"},
      {R"({"objects": [{"name": "A", "layer": -1}]})", "\"layer\" must be an integer from 0 to 31"},
      {R"({"objects": [{"name": "A", "layer": 1.5}]})",
       "\"layer\" must be an integer from 0 to 31"},
      {R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})",
       "\"layer\" must be an integer from 0 to 31"},
      {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "malformed JSON"},
      {R"({"objects": [{"name": "A", "position": [2e6, 0, 0]}]})",
       "objects[0] 'A': \"position\" must be three numbers within +-1000000 m"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})",
       "\"position\" must be three numbers within +-1000000 m"},
      {R"({"objects": [{"name": "A", "scale": [1, -1e300, 1]}]})",
       "\"scale\" must be three numbers within +-10000 times"},
      {R"({"objects": [{"name": "A", "rotation": [0, "ninety", 0]}]})",
       "\"rotation\" must be three numbers within +-36000 degrees"},
      {R"({"settings": {"skybox": 5}, "objects": []})", "\"skybox\" must be a text"},
      {R"({"settings": [], "objects": []})", "\"settings\" must be an object"},
      {R"({"objects": [{"name": "A", "children": {"name": "B"}}]})",
       "objects[0] 'A': \"children\" must be a list"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": 3}]}]})",
       "objects[0] 'A' > children[0] 'B': \"components\" must be a list"},
      {chain(kMaxSceneDepth + 1),
       "children[0] 'n64' > children[0]: children nested deeper than 64 levels"},
  };
  // Only a part of the message is compared, and the file name is checked separately, because the
  // full text contains the scratch folder's path.
  for (const Case& c : cases) {
    std::string why = failureOf(c.scene);
    EXPECT_NE(why.find("Bad.json"), std::string::npos) << why;
    EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
  }
}

TEST_F(SceneFaultsTest, NestingIsLimitedAndADeepFileIsACheapShortError) {
  std::string why;
  std::ofstream(dir() / "Deepest.json") << chain(kMaxSceneDepth);
  ASSERT_TRUE(world.loadSceneNow("Deepest", &why)) << why;
  // n0 is level 0, so n64 is exactly 64 levels down and is the deepest object that may load.
  GameObject* last = world.findObject("n64");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->transform().root()->gameObject().name(), "n0");

  // Far deeper than the limit: refused at the limit, without walking (or recursing) further,
  // and the message names both ends of the place without listing every level.
  why = failureOf(chain(20000));
  EXPECT_NE(why.find("objects[0] 'n0' > children[0] 'n1'"), std::string::npos) << why;
  EXPECT_NE(why.find("'n64' > children[0]: children nested deeper than 64 levels"),
            std::string::npos)
      << why;
  // A path listing all 64 levels would be far longer than this, so the bound holds only if the
  // middle is left out.
  EXPECT_LT(why.size(), 400u) << why;
}

TEST_F(SceneFaultsTest, AFolderOrAPipeWhereAFileShouldBeIsAnError) {
  std::filesystem::create_directory(dir() / "Folder.json");
  std::string why;
  EXPECT_FALSE(world.loadSceneNow("Folder", &why));
  EXPECT_NE(why.find("Folder.json is a folder, not a file"), std::string::npos) << why;
  // The request meets the same folder at the end of the frame, and the current scene must survive
  // that too.
  world.requestLoad("Folder");
  world.runFrame(1.0 / 60);
  EXPECT_EQ(world.sceneName(), "Good");
  // Nor does a pipe block the game waiting for a writer.
  ASSERT_EQ(mkfifo((dir() / "Pipe.json").c_str(), 0600), 0);
  EXPECT_FALSE(world.loadSceneNow("Pipe", &why));
  EXPECT_NE(why.find("Pipe.json is not a plain file"), std::string::npos) << why;

  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* mentions;
  };
  // Each entry creates its own kind of bad file at the path it is given; "missing" creates nothing
  // on purpose.
  const std::vector<Case> lists = {
      {"folder", [](auto& p) { std::filesystem::create_directory(p); }, "is a folder, not a file"},
      {"missing", [](auto&) {}, "cannot be read"},
      {"not a list", [](auto& p) { std::ofstream(p) << R"({"0": "Good"})"; },
       "must be a JSON array of scene names"},
      {"an empty name", [](auto& p) { std::ofstream(p) << R"(["Good", ""])"; },
       "must be a JSON array of scene names"},
      {"a huge number", [](auto& p) { std::ofstream(p) << "[1e999]"; },
       "must be a JSON array of scene names"},
  };
  for (const Case& c : lists) {
    std::filesystem::path file = dir() / (std::string(c.name) + "-build-list.json");
    c.make(file);
    // Filled beforehand to show that a failed read leaves the caller's list untouched, even when
    // the first name in the file was valid.
    std::vector<std::string> names{"kept"};
    EXPECT_FALSE(readBuildList(file, names, &why)) << c.name;
    EXPECT_NE(why.find(file.string()), std::string::npos) << why;
    EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
  }
  // No scene file called Other exists in the folder. Reading the list checks its form and not
  // whether the scenes are there.
  std::ofstream(dir() / "build-list.json") << R"(["Good", "Other"])";
  std::vector<std::string> names;
  EXPECT_TRUE(readBuildList(dir() / "build-list.json", names, &why)) << why;
  EXPECT_EQ(names, (std::vector<std::string>{"Good", "Other"}));
}
