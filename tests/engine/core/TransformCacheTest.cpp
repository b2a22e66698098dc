#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

// The world values as the parent chain gives them, walked and multiplied on every read.
Vector3 walkedPoint(const Transform& t, Vector3 local) {
  Vector3 p = t.localPosition() + t.localRotation() * Vector3::scale(t.localScale(), local);
  return t.parent() ? walkedPoint(*t.parent(), p) : p;
}
Vector3 walkedPosition(const Transform& t) {
  return t.parent() ? walkedPoint(*t.parent(), t.localPosition()) : t.localPosition();
}
Quaternion walkedRotation(const Transform& t) {
  return t.parent() ? walkedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
Vector3 walkedScale(const Transform& t) {
  return t.parent() ? Vector3::scale(walkedScale(*t.parent()), t.localScale()) : t.localScale();
}

class TransformCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  World world;
};

}  // namespace

TEST_F(TransformCacheTest, KeptWorldValuesAreTheWalkedOnesToTheBitAfterEveryChange) {
  GameObject* car = world.createObject("car");
  GameObject* body = world.createObject("body", &car->transform());
  GameObject* wheel = world.createObject("wheel", &body->transform());
  GameObject* other = world.createObject("other");
  std::vector<GameObject*> all = {car, body, wheel, other};
  Transform& c = car->transform();
  Transform& b = body->transform();
  Transform& w = wheel->transform();
  Transform& o = other->transform();
  struct Change {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Change> changes = {
      {"as built", [] {}},
      {"the root moved",
       [&] {
         c.setLocalPosition({10.3f, 0.7f, -4.1f});
       }},
      {"the root turned", [&] { c.setLocalRotation(Quaternion::euler(3, 71, -9)); }},
      {"the middle scaled",
       [&] {
         b.setLocalScale({1.5f, 0.25f, 2});
       }},
      {"the leaf offset",
       [&] {
         w.setLocalPosition({0.8f, -0.3f, 1.3f});
       }},
      {"the leaf placed in the world",
       [&] {
         w.setPosition({1, 2, 3});
       }},
      {"the middle turned in the world", [&] { b.setRotation(Quaternion::euler(40, 5, 17)); }},
      {"the root moved by an offset",
       [&] {
         c.translate({0.01f, -0.02f, 0.03f});
       }},
      {"the root turned in its own space", [&] { c.rotate(1, 2, 3); }},
      {"the middle pointed at a spot",
       [&] {
         b.lookAt({-5, 1, 9});
       }},
      {"the leaf moved under the other root, keeping its pose", [&] { w.setParent(&o, true); }},
      {"the other root moved",
       [&] {
         o.setLocalPosition({-3, 4, 0.5f});
       }},
      {"the leaf moved back, keeping its local values", [&] { w.setParent(&b, false); }},
      {"the middle made a root", [&] { b.setParent(nullptr); }},
      {"the middle put under the other root", [&] { b.setParent(&o); }},
      {"the other root scaled and turned",
       [&] {
         o.setLocalScale({2, 2, 0.5f});
         o.setLocalEulerAngles({0, 30, 60});
       }},
  };
  for (const Change& change : changes) {
    change.act();
    // Read twice: the second read is served from what the first one kept.
    for (int read = 0; read < 2; ++read) {
      for (GameObject* g : all) {
        const Transform& t = g->transform();
        std::string where = std::string(change.what) + ", " + g->name();
        EXPECT_EQ(t.position(), walkedPosition(t)) << where;
        EXPECT_EQ(t.rotation(), walkedRotation(t)) << where;
        EXPECT_EQ(t.lossyScale(), walkedScale(t)) << where;
        EXPECT_EQ(t.forward(), walkedRotation(t) * Vector3::forward()) << where;
      }
    }
  }
}

TEST_F(TransformCacheTest, ChildrenFollowAParentThatMovesAfterTheyWereRead) {
  // A chain read from the bottom keeps every level; a move of the top must reach them all,
  // also when a middle level was read again in between.
  GameObject* top = world.createObject("top");
  GameObject* at = top;
  std::vector<GameObject*> chain;
  for (int i = 0; i < 6; ++i) {
    at = world.createObject("n", &at->transform());
    at->transform().setLocalPosition({1, 0, 0});
    at->transform().setLocalEulerAngles({0, 15, 0});
    chain.push_back(at);
  }
  for (int step = 0; step < 4; ++step) {
    (void)chain.back()->transform().position();
    top->transform().setLocalPosition({0, static_cast<float>(step), 0});
    (void)chain[2]->transform().position();
    top->transform().setLocalEulerAngles({0, 10.0f * static_cast<float>(step), 0});
    for (GameObject* g : chain) {
      EXPECT_EQ(g->transform().position(), walkedPosition(g->transform())) << step;
      EXPECT_EQ(g->transform().rotation(), walkedRotation(g->transform())) << step;
    }
  }
  // A destroyed middle level takes its children with it; what is left reads as before.
  world.destroy(chain[3]);
  world.runFrame(0.02);
  EXPECT_EQ(chain[2]->transform().position(), walkedPosition(chain[2]->transform()));
}
