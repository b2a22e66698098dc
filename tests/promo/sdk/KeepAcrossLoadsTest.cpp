/*
 * Loads scenes one after another and counts root objects by name, to show that a root with
 * KeepAcrossLoads stays with its child while a plain one goes.
 */
#include "promo/ads/AdsFixture.h"

using ads_tests::AdsFixture;

class KeepAcrossLoadsTest : public AdsFixture {
 protected:
  int kept(const std::string& name) {
    int n = 0;
    // Adds 1 for a root that matches and is not marked destroyed.
    for (engine::GameObject* root : world.roots())
      n += root->name() == name && !root->isDestroyed();
    return n;
  }
};

TEST_F(KeepAcrossLoadsTest, TheObjectOutlivesLoadsAndAReloadedCopyStepsAside) {
  const std::vector<nlohmann::json> first = {
      {{"name", "Keeper"},
       {"components", {{{"type", "KeepAcrossLoads"}}}},
       {"children", {{{"name", "Child"}, {"components", nlohmann::json::array()}}}}},
      {{"name", "Plain"}, {"components", nlohmann::json::array()}}};
  load(first);
  load({});
  EXPECT_EQ(kept("Keeper"), 1);
  EXPECT_EQ(kept("Plain"), 0);
  EXPECT_NE(world.findObject("Keeper")->transform().find("Child"), nullptr);
  load(first);
  // The count of one is checked after a frame has run.
  world.runFrame(1.0 / 60);
  EXPECT_EQ(kept("Keeper"), 1);
  EXPECT_EQ(kept("Plain"), 1);
}
