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

}  // namespace bike_tests
