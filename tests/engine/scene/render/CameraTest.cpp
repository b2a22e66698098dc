/*
 * Checks that Camera::main() and GameObject::findWithTag() still give the right object after each
 * change that can alter the answer. A slow walk over the scene states the rule, and the quick
 * searches must agree with it. Two of the tests run a table of steps on one world, so each step
 * starts from the state the steps before it left, and their order matters. After each step a frame
 * runs, then the result is compared with the walk and with a name written by hand. The remaining
 * test does the same for scenes loaded from JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/render/Camera.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

/// The main camera as the rule states it, by walking every object in scene order.
Camera* mainCameraByWalking(World& world) {
  Camera* found = nullptr;
  world.forEachObject([&](GameObject& o) {
    // Returning true carries the walk on to the next object and false ends it, so the first match
    // in scene order is the one kept.
    if (!o.activeInHierarchy() || !o.compareTag("MainCamera")) return true;
    // Every camera of the object is tried, since a disabled first one must not hide an enabled
    // second one.
    for (Camera* c : o.getComponents<Camera>())
      if (c->enabled()) {
        found = c;
        return false;
      }
    return true;
  });
  return found;
}

/// The first active object with the tag, by walking every object in scene order.
GameObject* taggedByWalking(World& world, const std::string& tag) {
  GameObject* found = nullptr;
  world.forEachObject([&](GameObject& o) {
    if (o.compareTag(tag) && o.activeInHierarchy()) {
      found = &o;
      return false;
    }
    return true;
  });
  return found;
}

/// One change to the scene, and the object the search should give after it ("none").
struct Step {
  const char* what;
  std::function<void()> act;
  const char* expected;
};

class SceneSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  Camera* camera(const std::string& name, Transform* parent = nullptr,
                 const std::string& tag = "MainCamera") {
    GameObject* o = world.createObject(name, parent);
    o->setTag(tag);
    return o->addComponent<Camera>();
  }
  // Gives "none" for null, the same word the step tables use for an empty result.
  std::string nameOf(Camera* c) { return c ? c->gameObject().name() : "none"; }
  World world;
};

}  // namespace

TEST_F(SceneSearchTest, MainCameraFollowsEveryChangeThatDecidesIt) {
  GameObject* rig = world.createObject("rig");
  // These are filled in when the steps run, not when the table is built, so the lambdas capture
  // them by reference.
  Camera* inRig = nullptr;
  Camera* chase = nullptr;
  Camera* spare = nullptr;
  Camera* second = nullptr;
  // Scene order decides each answer. The roots start as rig, spare, chase, with inRig beneath rig,
  // so inRig beats chase. Once rig is moved last the order is spare, chase, rig: chase wins while
  // spare is untagged, and spare wins as soon as it is tagged.
  const std::vector<Step> steps = {
      {"no camera", [] {}, "none"},
      {"an untagged camera", [&] { spare = camera("spare", nullptr, "Untagged"); }, "none"},
      {"a tagged camera under the rig", [&] { inRig = camera("inRig", &rig->transform()); },
       "inRig"},
      {"a later tagged camera", [&] { chase = camera("chase"); }, "inRig"},
      {"the first disabled", [&] { inRig->setEnabled(false); }, "chase"},
      {"the first enabled again", [&] { inRig->setEnabled(true); }, "inRig"},
      {"its parent deactivated", [&] { rig->setActive(false); }, "chase"},
      {"its parent activated", [&] { rig->setActive(true); }, "inRig"},
      {"its tag taken away", [&] { inRig->gameObject().setTag("Untagged"); }, "chase"},
      {"its tag given back", [&] { inRig->gameObject().setTag("MainCamera"); }, "inRig"},
      {"the rig moved last in scene order", [&] { world.bringRootToFront(rig); }, "chase"},
      {"the untagged one tagged", [&] { spare->gameObject().setTag("MainCamera"); }, "spare"},
      {"its draw depth changed", [&] { spare->depth = 5; }, "spare"},
      {"moved under the rig, after the first",
       [&] { spare->transform().setParent(&rig->transform()); }, "chase"},
      {"the chase camera's object off", [&] { chase->gameObject().setActive(false); }, "inRig"},
      {"a second camera on the rig's camera object, enabled first",
       [&] {
         // With the first camera off, only the second can make this object the answer; were it
         // missed, the result would be spare, which now follows inRig under the rig.
         inRig->setEnabled(false);
         second = inRig->gameObject().addComponent<Camera>();
       },
       "inRig"},
      {"the first camera of that object on", [&] { inRig->setEnabled(true); }, "inRig"},
      {"the first camera removed", [&] { world.destroy(inRig); }, "inRig"},
      {"the rig destroyed", [&] { world.destroy(rig); }, "none"},
      {"the chase camera's object on", [&] { chase->gameObject().setActive(true); }, "chase"},
  };
  for (const Step& step : steps) {
    step.act();
    world.runFrame(0.02);  // destruction happens as the frame ends
    Camera* main = Camera::main();
    // Comparing pointers tells two cameras on one object apart, which the name below cannot do;
    // the name catches a mistake that the search and the walk share.
    EXPECT_EQ(main, mainCameraByWalking(world)) << step.what;
    EXPECT_EQ(nameOf(main), step.expected) << step.what;
  }
  // The pointer may only be tested against null here, because its object went with the rig.
  EXPECT_TRUE(second != nullptr);
}

TEST_F(SceneSearchTest, MainCameraComesFromTheLoadedScene) {
  camera("old");  // goes with the scene it was made in
  std::string why;
  ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(R"({"objects": [
    {"name": "off", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
    {"name": "disabled", "tag": "MainCamera",
     "components": [{"type": "Camera", "enabled": false}]},
    {"name": "holder", "children": [
      {"name": "view", "tag": "MainCamera", "components": [{"type": "Camera"}]}]}
  ]})"),
                                      "scene", &why))
      << why;
  EXPECT_EQ(nameOf(Camera::main()), "view");
  EXPECT_EQ(Camera::main(), mainCameraByWalking(world));
  // The lookup has to return an object that is still inactive. Once switched on, it stands before
  // "view" in scene order and takes over.
  world.findObject("off", false)->setActive(true);
  EXPECT_EQ(nameOf(Camera::main()), "off");
  // An empty scene replaces it: its cameras went with it.
  ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(R"({"objects": []})"), "empty", &why));
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(SceneSearchTest, FindWithTagFollowsTagsActivationDestructionAndCopies) {
  // Made first, so that a child added to it later still comes before the root "b" in scene order.
  GameObject* holder = world.createObject("holder");
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  GameObject* copy = nullptr;
  const std::vector<Step> steps = {
      {"nobody carries it", [] {}, "none"},
      {"an object tagged later",
       [&] {
         // The tag is set on an object that already exists, so the search has to notice the change
         // of tag and not just the creation.
         b = world.createObject("b");
         b->setTag("Player");
       },
       "b"},
      {"one under the holder, earlier in scene order",
       [&] {
         a = world.createObject("a", &holder->transform());
         a->setTag("Player");
       },
       "a"},
      {"the holder off", [&] { holder->setActive(false); }, "b"},
      {"the later one retagged", [&] { b->setTag("Finish"); }, "none"},
      {"the holder on", [&] { holder->setActive(true); }, "a"},
      {"a copy of the later one retagged back",
       [&] {
         // The copy is made while b carries "Player" and so keeps that tag when b goes back to
         // "Finish". It becomes the answer only after a is destroyed.
         b->setTag("Player");
         copy = world.instantiate(*b);
         b->setTag("Finish");
       },
       "a"},
      {"the first destroyed", [&] { world.destroy(a); }, "b(Clone)"},
      {"the copy destroyed", [&] { world.destroy(copy); }, "none"},
  };
  for (const Step& step : steps) {
    step.act();
    world.runFrame(0.02);
    GameObject* found = GameObject::findWithTag("Player");
    EXPECT_EQ(found, taggedByWalking(world, "Player")) << step.what;
    EXPECT_EQ(found ? found->name() : "none", step.expected) << step.what;
  }
  EXPECT_EQ(GameObject::findWithTag("Finish"), b);
}
