/*
 * Gives ad tests a world to load small scenes into, with process-wide state reset before and after
 * each test. A test builds JSON objects, passes them to load(), moves time on with runSeconds()
 * and compares what requests() hands over with the list it expects. load() already runs one frame
 * and then drops the log, so a test reads only later lines.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "engine/services/analytics/Analytics.h"
#include "packages/ads/AdMediation.h"
#include "packages/ads/PushMessaging.h"
#include "promo/ads/BackToMainMenuAd.h"
#include "promo/ads/PelloryAds.h"
#include "support/ProcessState.h"

namespace ads_tests {

/// A world with a fresh ad package, facade registration and store; scenes are small
/// JSON documents.
class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }

  /// Loads the objects as a scene and runs its first frame.
  void load(const std::vector<nlohmann::json>& objects) {
    std::string why;
    nlohmann::json scene = {{"objects", nlohmann::json::array()}};
    for (const auto& o : objects) scene["objects"].push_back(o);
    ASSERT_TRUE(world.loadSceneFromJson(scene, "Test", &why)) << why;
    world.runFrame(1.0 / 60);
    engine::Log::takeRecent();
  }
  void runSeconds(double seconds, double frame = 1.0 / 60) {
    // The 1e-9 absorbs rounding in the summed t: half a second at 1/60 takes 30 frames, with no
    // 31st for a sum that lands just under 0.5.
    for (double t = 0; t < seconds - 1e-9; t += frame) world.runFrame(frame);
  }
  engine::GameObject& object(const std::string& name) {
    engine::GameObject* o = world.findObject(name, false);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  std::vector<std::string> requests() { return engine::ads::AdMediation::global().takeRequests(); }

  static nlohmann::json facade() {
    return {{"name", "Ads"}, {"components", {{{"type", "PelloryAds"}, {"userConsent", true}}}}};
  }

  engine::World world;
};

}  // namespace ads_tests
