#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/scene/ui/Slider.h"
#include "support/Probe.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

/// A component type with a reflection table that no registration call names.
class Unlisted : public Component {
  SKYWAY_COMPONENT_DECL(Unlisted)
};
// Defines the type with no fields. Nothing here calls Unlisted::staticType(), so scene files must
// not find it by name.
SKYWAY_COMPONENT(Unlisted, Component) {}

// Builds the text as a scene, expects a refusal with no objects left in data, and returns the
// reason. The text must be valid JSON, since parse throws on a syntax error before the builder is
// called.
std::string failureOf(World& world, const std::string& text) {
  SceneData data;
  std::string why;
  EXPECT_FALSE(buildSceneFromJson(world, nlohmann::json::parse(text), "menu.json", data, &why));
  EXPECT_TRUE(data.objects.empty());
  return why;
}

}  // namespace

TEST(SceneFile, BadContentIsAClearErrorNamingThePlace) {
  World world;
  // Each text is valid JSON with one fault in its content. In the "others" case entry 0 names the
  // existing root A, so the message must point at entry 1, the number 3. For the int field,
  // 2147483648 and -2147483649 lie one step outside the range, 1e20 arrives as a floating value
  // and 18446744073709551615 as an unsigned one.
  struct Case {
    const char* scene;
    const char* mentions;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "objects[0] 'A' > components[0]: unknown component type \"Nope\""},
      // Scene files only see the types their modules registered.
      {R"({"objects": [{"name": "A", "components": [{"type": "Unlisted"}]}]})",
       "objects[0] 'A' > components[0]: unknown component type \"Unlisted\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spede": 1}]}]})",
       "Probe: unknown field \"spede\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "A/B"}]}]})",
       "field \"other\": no object at path 'A/B'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": "fast"}]}]})",
       "field \"speed\": expected a number"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "others": ["A", 3]}]}]}]})",
       "objects[0] 'A' > children[0] 'B' > components[0] Probe: field \"others\": entry 1"},
      {R"({"objects": [{"components": []}]})", "objects[0]: an object needs a \"name\" text"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "unknown object key \"colour\""},
      {R"({"things": []})", "needs an \"objects\" list"},
      // Integers outside int are refused, whether written as integers or as floats.
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "updates": 1e20}]}]})",
       "field \"updates\": integer "},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "updates": 2147483648}]}]})",
       "field \"updates\": integer "},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "updates": -2147483649}]}]})",
       "field \"updates\": integer "},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "updates": 18446744073709551615}]}]})",
       "field \"updates\": integer "},
  };
  for (const Case& c : cases) {
    std::string why = failureOf(world, c.scene);
    // The label passed to the builder must open the place, even though no such file exists.
    EXPECT_NE(why.find("menu.json: "), std::string::npos) << why;
    EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
  }
}

TEST(SceneFile, IntegerFieldsTakeTheWholeIntRange) {
  World world;
  // Both ends of the int range, a floating literal with a whole value, and zero, which must all be
  // accepted.
  for (const char* value : {"2147483647", "-2147483648", "7.0", "0"}) {
    SceneData data;
    std::string why;
    // The value is inserted without quotes, so the parser sees a JSON number and "7.0" reaches the
    // field as a floating value.
    const std::string scene = std::string(R"({"objects": [{"name": "A", "components": [)") +
                              R"({"type": "Probe", "updates": )" + value + "}]}]}";
    ASSERT_TRUE(buildSceneFromJson(world, nlohmann::json::parse(scene), "menu.json", data, &why))
        << why;
    // A double holds every 32-bit integer exactly, so going through stod loses nothing at the ends
    // of the range.
    EXPECT_EQ(data.objects[0]->getComponent<testing_support::Probe>()->updates,
              static_cast<int>(std::stod(value)));
  }
}

TEST(SceneFile, EveryKindOfMalformedJsonIsAnErrorNotAnAbort) {
  Log::setEchoToStandardError(false);
  testing_support::ScratchFolder scratch("skyway-scene");
  World world;
  world.setSceneFolder(scratch.path());
  // Syntax, a number beyond any double, text that is not UTF-8, an unfinished escape.
  for (const char* text : {R"({"objects": [)", R"({"objects": [1e400]})", "{\"objects\": \"\xff\"}",
                           R"({"objects": "\u12"})"}) {
    // Binary mode writes the bytes unchanged, including the lone 0xff that is not valid UTF-8.
    std::ofstream(scratch.path() / "Bad.json", std::ios::binary) << text;
    std::string why;
    EXPECT_FALSE(world.loadSceneNow("Bad", &why)) << text;
    EXPECT_NE(why.find("Bad.json: malformed JSON"), std::string::npos) << why;
  }
}

TEST(SceneFile, MissingAndMalformedFilesLeaveTheCurrentSceneInPlace) {
  Log::setEchoToStandardError(false);
  testing_support::ScratchFolder scratch("skyway-scene");
  const std::filesystem::path& dir = scratch.path();
  std::ofstream(dir / "Good.json") << R"({"settings": {"skybox": "Sky_Galaxy"},
    "objects": [{"name": "Bar", "components": [{"type": "Slider", "maxValue": 20, "value": 30}]}]})";
  std::ofstream(dir / "Broken.json") << R"({"objects": [)";
  World world;
  world.setSceneFolder(dir);
  // Gives the scenes their numbers by position, so "0" in the next load and requestLoad(0) further
  // down both mean "Good".
  world.setBuildList({"Good", "Broken"});
  std::string why;
  ASSERT_TRUE(world.loadSceneNow("0", &why)) << why;
  EXPECT_EQ(world.sceneName(), "Good");
  EXPECT_EQ(RenderSettings::skybox(), "Sky_Galaxy");
  // Fields load through the same checks the code uses: the value is kept within the range.
  EXPECT_FLOAT_EQ(world.findObject("Bar")->getComponent<Slider>()->value(), 20);

  // One file exists but does not parse, the other does not exist; the two must give different
  // reasons, and neither may disturb the loaded scene.
  EXPECT_FALSE(world.loadSceneNow("Broken", &why));
  EXPECT_NE(why.find("Broken.json: malformed JSON"), std::string::npos) << why;
  EXPECT_FALSE(world.loadSceneNow("Missing", &why));
  EXPECT_NE(why.find("Missing.json cannot be read"), std::string::npos) << why;
  EXPECT_EQ(world.sceneName(), "Good");
  EXPECT_NE(world.findObject("Bar"), nullptr);

  // A load requested by the game replaces the scene when the frame ends; persistent
  // objects stay.
  GameObject* keeper = world.createObject("keeper");
  world.dontDestroyOnLoad(keeper);
  world.requestLoad(0);
  // Looked up after the request but before the frame, while the first scene still stands. Its
  // address is compared later to tell the reloaded Bar from this one.
  GameObject* oldBar = world.findObject("Bar");
  world.runFrame(1.0 / 60);
  EXPECT_NE(world.findObject("Bar"), oldBar);
  EXPECT_EQ(world.findObject("keeper"), keeper);
}

TEST(FieldText, AFailedSetLeavesTheFieldAsItWas) {
  World world;
  auto* probe = world.createObject("p")->addComponent<testing_support::Probe>();
  // Fields are found by name in the type's reflection table and then applied to a given object, so
  // one FieldInfo serves any Probe.
  const FieldInfo* updates = probe->type().field("updates");
  const FieldInfo* speed = probe->type().field("speed");
  probe->updates = 7;
  std::string why;
  // Tried on the int field alone, because "1.5" is a valid text for the float field. It must be
  // refused rather than cut to 1.
  EXPECT_FALSE(updates->setText(probe, "1.5", std::nullopt, &why));
  // Trailing letters, empty text, no digits and a second decimal point. A parser that stops at the
  // first bad character would take "12x" as 12.
  for (const char* bad : {"12x", "", "x", "1.5.2"}) {
    EXPECT_FALSE(updates->setText(probe, bad, std::nullopt, &why)) << bad;
    EXPECT_FALSE(speed->setText(probe, bad, std::nullopt, &why)) << bad;
  }
  EXPECT_EQ(probe->updates, 7);
  // Nothing in this test has set speed so far, so 1.5 is the value the probe started with.
  EXPECT_FLOAT_EQ(probe->speed, 1.5f);
  EXPECT_TRUE(speed->setText(probe, "-98.39221", std::nullopt, &why));
  // Printing must give back the text that was set, without the extra digits of the nearest float.
  EXPECT_EQ(speed->print(probe, std::nullopt), "-98.39221");
}
