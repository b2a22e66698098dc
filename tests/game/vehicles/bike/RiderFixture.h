/*
 * Builds a complete rider-on-bike scene as JSON, loads it into a real world with physics, and
 * hands tests direct access to the parts they steer. A derived fixture or test must call load()
 * with a scene() document before it uses any accessor, since SetUp only resets process state.
 * Tests then write inputs to the hub or the bike, advance with frames(), and read the results from
 * the rider's animation component and its animator.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/anim/Animator.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/BikerAnim.h"
#include "game/vehicles/bike/controlHub.h"
#include "game/vehicles/bike/createRagDoll.h"
#include "support/ProcessState.h"

namespace rider_tests {

/// The skeleton's eleven bones as nested children, each with the given extra keys.
inline nlohmann::json skeleton(const nlohmann::json& boneExtra = nlohmann::json::object()) {
  // Each bone path is walked one segment at a time from the root, creating a child only where none
  // has that name yet, so paths with a common start share their parents instead of duplicating
  // them.
  nlohmann::json root = {{"name", "root"}, {"children", nlohmann::json::array()}};
  for (const char* path : bikerig::kBonePaths) {
    // Cutting five characters assumes that each path starts with "root/"; "root/Hips" becomes
    // "Hips", which is then looked up among the root's children.
    std::string rest = std::string(path).substr(5);  // below "root/"
    nlohmann::json* node = &root;
    size_t start = 0;
    while (start <= rest.size()) {
      size_t slash = rest.find('/', start);
      // On the last segment slash is npos, and passing npos as the length takes everything up to
      // the end of the string.
      std::string name = rest.substr(start, slash == std::string::npos ? slash : slash - start);
      nlohmann::json* next = nullptr;
      for (auto& child : (*node)["children"])
        if (child["name"] == name) next = &child;
      if (!next) {
        // The extra keys are copied first, so a bone's own name and children win over the same
        // keys in boneExtra.
        nlohmann::json bone = boneExtra;
        bone["name"] = name;
        bone["children"] = nlohmann::json::array();
        (*node)["children"].push_back(bone);
        // The pointer is taken after the push, because growing the array can move its elements.
        // Later pushes go into deeper arrays, so node stays valid during the walk.
        next = &(*node)["children"].back();
      }
      node = next;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  return root;
}

/// A hub, a floating bike (its controller switched off, so the tests set its speed and
/// flags), a rider with a skeleton, a proxy joint, a camera side, a point of interest and a
/// switched-off ragdoll template, stepped at 60 frames per second.
class RiderFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  // State is reset on both sides of a test, so nothing set by an earlier test leaks in and nothing
  // from this one leaks out.
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }

  nlohmann::json scene(const std::string& bikeName = "rigid_bike", bool withJoint = true) {
    // The grips, the joint and the ridden bike are all referred to through bikeName, so renaming
    // the bike keeps the links intact. With withJoint false only the reference is null; the Joint
    // object itself still exists.
    nlohmann::json rider = {
        {"name", "biker"},
        {"position", {0, 1, 0}},
        {"components",
         {{{"type", "Animator"}, {"controller", "biker"}},
          {{"type", "BikerAnim"},
           {"camPoint", "CamSide"},
           {"poi01", "Poi"},
           {"distanceToPoi", 10},
           {"IK_rightHandTarget", bikeName + "/GripR"},
           {"IK_leftHandTarget", bikeName + "/GripL"},
           {"ragDoll", "char_ragDoll"},
           {"fakeCharPhysJoint", withJoint ? nlohmann::json(bikeName + "/Joint") : nullptr},
           {"bikeRideOn", bikeName}}}},
        {"children", {skeleton()}}};
    // The rider is a child of the bike, so its position is local: 1 above a bike at height 5 puts
    // it at height 6.
    nlohmann::json bike = {
        {"name", bikeName},
        {"position", {0, 5, 0}},
        {"components",
         {{{"type", "Rigidbody"}, {"useGravity", false}, {"drag", 0}, {"angularDrag", 0}},
          {{"type", "BikeController"}, {"enabled", false}}}},
        {"children",
         {{{"name", "Joint"}, {"rotation", {0, 0, 12}}},
          {{"name", "GripR"}, {"position", {0.4, 1.2, 0.6}}, {"rotation", {0, 30, 0}}},
          {{"name", "GripL"}, {"position", {-0.4, 1.2, 0.6}}},
          rider}}};
    // The template uses the same skeleton as the rider, so a bone path that resolves in one
    // resolves in the other.
    nlohmann::json ragdoll = {
        {"name", "char_ragDoll"}, {"active", false}, {"children", {skeleton()}}};
    // Poi starts 30 along z, beyond the rider's distanceToPoi of 10, so a test has to move it
    // closer before it can draw the head.
    return {{"objects",
             {{{"name", "gameScenario"}, {"components", {{{"type", "controlHub"}}}}},
              bike,
              {{"name", "CamSide"}, {"position", {0, 7, -3}}},
              {{"name", "Poi"}, {"position", {0, 5, 30}}},
              ragdoll}}};
  }

  void load(const nlohmann::json& document) {
    std::string why;
    // A fatal assertion in a helper leaves only this function; the calling test carries on with
    // whatever the world holds.
    ASSERT_TRUE(world.loadSceneFromJson(document, "test", &why)) << why;
    engine::Log::takeRecent();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) world.runFrame(kFrame);
  }
  engine::GameObject& object(const std::string& name) {
    if (engine::GameObject* found = world.findObject(name, false)) return *found;
    // Throwing makes a misspelt name fail the test with that name in the message, instead of
    // dereferencing null.
    throw std::runtime_error("no object " + name);
  }
  controlHub& hub() { return *object("gameScenario").getComponent<controlHub>(); }
  BikerAnim& anim() { return *object("biker").getComponent<BikerAnim>(); }
  engine::Animator& animator() { return *object("biker").getComponent<engine::Animator>(); }
  BikeController& bike(const std::string& name = "rigid_bike") {
    return *object(name).getComponent<BikeController>();
  }
  engine::Rigidbody& body(const std::string& name = "rigid_bike") {
    return *object(name).getComponent<engine::Rigidbody>();
  }
  /// Sets a private field through the field table, as the console does.
  void setField(const std::string& field, const std::string& value) {
    std::string why;
    // The value is passed as text, such as "0.45", and the name must exist in the field table
    // because the lookup result is used directly.
    ASSERT_TRUE(BikerAnim::staticType().field(field)->setText(&anim(), value, {}, &why)) << why;
  }

  // physics is built on world, so it must be declared after it: members are constructed in this
  // order and destroyed in reverse.
  engine::World world;
  engine::PhysicsSystem physics{world};
};

}  // namespace rider_tests
