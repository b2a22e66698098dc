#pragma once

// Builds test and benchmark scenes from the JSON files in tests/data/vehicles: a track file
// plus any number of copies of the car in car.json, each under its own name.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace carscene {

inline std::filesystem::path dataFolder() {
#ifdef SKYWAY_TEST_DATA
  return std::filesystem::path(SKYWAY_TEST_DATA) / "vehicles";
#else
  return std::filesystem::path(__FILE__).parent_path() / "../../data/vehicles";
#endif
}

inline nlohmann::json readJson(const std::string& file) {
  std::ifstream in(dataFolder() / file);
  return nlohmann::json::parse(in);
}

/// Where a car goes and what rides along with it.
struct CarSpec {
  std::string name = "Car";
  float position[3] = {0, 1, 0};
  /// Degrees about the vertical.
  float yaw = 0;
  /// Degrees about the car's side (x) and nose (z) axes.
  float pitch = 0, roll = 0;
  std::string tag = "Untagged";
  /// Extra components (JSON objects) on the car root, e.g. a CarAIDriver.
  std::vector<nlohmann::json> extra;
};

/// The car of car.json renamed (its internal references follow the new name) and placed.
inline nlohmann::json car(const CarSpec& spec) {
  std::string text = readJson("car.json").dump();
  size_t at = 0;
  while ((at = text.find("\"Car/", at)) != std::string::npos) {
    text.replace(at, 5, "\"" + spec.name + "/");
    at += spec.name.size() + 2;
  }
  nlohmann::json object = nlohmann::json::parse(text);
  object["name"] = spec.name;
  object["tag"] = spec.tag;
  object["position"] = {spec.position[0], spec.position[1], spec.position[2]};
  object["rotation"] = {spec.pitch, spec.yaw, spec.roll};
  for (const auto& c : spec.extra) object["components"].push_back(c);
  return object;
}

/// Builds the scene into the world and starts its objects' lifecycle.
inline bool load(engine::World& world, const nlohmann::json& scene, std::string* why) {
  return world.loadSceneFromJson(scene, "test", why);
}

/// A track file with these cars added.
inline nlohmann::json track(const std::string& file, const std::vector<CarSpec>& cars) {
  nlohmann::json scene = readJson(file);
  for (const auto& c : cars) scene["objects"].push_back(car(c));
  return scene;
}

}  // namespace carscene
