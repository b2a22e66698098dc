#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vehicles/car/CarPartsFixture.h"

namespace bike_tests {

/// A scene fixture of the motorbike's controls, dashboards and sound.
inline nlohmann::json readBikeData(const std::string& file) {
  std::ifstream in(std::string(SKYWAY_TEST_DATA) + "/game/vehicles/bike/" + file);
  return nlohmann::json::parse(in);
}

/// The car tests' world (physics, fixed-step frames, object lookups) serves the bike too.
class BikePartsFixture : public car_tests::CarPartsFixture {};

/// Loads a scene into a world of its own, runs frames of the fixed step and returns the
/// lines logged by them (the load's own lines left out).
inline std::vector<std::string> runAlone(engine::World& world, const char* scene, int frames) {
  engine::Log::setEchoToStandardError(false);
  std::string why;
  if (!world.loadSceneFromJson(nlohmann::json::parse(scene), "test", &why))
    return {"load failed: " + why};
  engine::Log::takeRecent();
  for (int i = 0; i < frames; ++i) world.runFrame(engine::World::kFixedStep);
  return engine::Log::takeRecent();
}

}  // namespace bike_tests
