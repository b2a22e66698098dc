// One fixed step of a race: 13 cars, each with its controller and computer driver, on an
// elevated stunt road laid out of static pieces the way a level is built. Also one step of a
// small scene fresh and after 20,000 reloads of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/RoutePath.h"
#include "tests/packages/vehicles/CarScene.h"

namespace {

using engine::Vector3;
using engine::vehicles::RoutePath;

constexpr int kCars = 13;
constexpr float kRoadHeight = 20;  // m above the floor
constexpr float kRoadWidth = 14;   // m
constexpr int kRoadPieces = 300;

/// The centre line of the lap: two 400 m straights joined by half circles of 80 m.
RoutePath centreLine() {
  std::vector<Vector3> points;
  const float radius = 80, straight = 400;
  const int arc = 24;
  for (int i = 0; i <= 8; ++i)
    points.push_back({radius, kRoadHeight, -straight / 2 + straight * i / 8});
  for (int i = 1; i < arc; ++i) {
    float a = engine::mathf::kPi * static_cast<float>(i) / arc;
    points.push_back({radius * std::cos(a), kRoadHeight, straight / 2 + radius * std::sin(a)});
  }
  for (int i = 0; i <= 8; ++i)
    points.push_back({-radius, kRoadHeight, straight / 2 - straight * i / 8});
  for (int i = 1; i < arc; ++i) {
    float a = engine::mathf::kPi * static_cast<float>(i) / arc;
    points.push_back({-radius * std::cos(a), kRoadHeight, -straight / 2 - radius * std::sin(a)});
  }
  return RoutePath(points, true);
}

float yawOf(Vector3 d) {
  return std::atan2(d.x, d.z) * engine::mathf::kRadToDeg;
}

nlohmann::json staticBox(const std::string& name, Vector3 at, float yaw, Vector3 size) {
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"rotation", {0, yaw, 0}},
          {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
}

/// A road slab as a triangle mesh (top and the two sides), as the imported track models are.
nlohmann::json meshSlab(const std::string& name, Vector3 at, float yaw, float length) {
  float w = kRoadWidth / 2, l = length / 2;
  nlohmann::json v = nlohmann::json::array();
  for (float x : {-w, w})
    for (float z : {-l, l})
      for (float y : {0.0f, -1.0f}) v.push_back({x, y, z});
  // 0 (-w,0,-l) 1 (-w,-1,-l) 2 (-w,0,l) 3 (-w,-1,l) 4 (w,0,-l) 5 (w,-1,-l) 6 (w,0,l) 7 (w,-1,l)
  nlohmann::json t = {0, 2, 6, 0, 6, 4, 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5};
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"rotation", {0, yaw, 0}},
          {"components", {{{"type", "MeshCollider"}, {"vertices", v}, {"triangles", t}}}}};
}

/// The level: the road of 300 pieces (every tenth a mesh), then pillars and kerbs as separate
/// static boxes up to `staticPieces` in all, a floor far below, the route and the cars. With
/// `markedStatic` the pieces carry the scene's "static" flag, as a finished level's do.
nlohmann::json level(int staticPieces, bool markedStatic) {
  RoutePath line = centreLine();
  nlohmann::json objects = nlohmann::json::array();
  objects.push_back(staticBox("Floor", {0, -0.5f, 0}, 0, {2000, 1, 2000}));
  float piece = line.length() / kRoadPieces;
  for (int i = 0; i < kRoadPieces; ++i) {
    float mid = piece * (static_cast<float>(i) + 0.5f);
    Vector3 at = line.pointAt(mid);
    float yaw = yawOf(line.pointAt(mid + 1) - line.pointAt(mid - 1));
    std::string name = "Road" + std::to_string(i);
    if (i % 10 == 0)
      objects.push_back(meshSlab(name, at, yaw, piece + 0.3f));
    else
      objects.push_back(
          staticBox(name, at - Vector3{0, 0.5f, 0}, yaw, {kRoadWidth, 1, piece + 0.3f}));
  }
  for (int i = 0; static_cast<int>(objects.size()) - 1 < staticPieces; ++i) {
    // Kerbs on both edges and pillars under the middle, round and round the lap.
    float along = 0.37f * static_cast<float>(i);
    Vector3 at = line.pointAt(along);
    Vector3 dir = (line.pointAt(along + 1) - line.pointAt(along - 1)).normalized();
    Vector3 side = Vector3::cross(Vector3::up(), dir) * (kRoadWidth / 2 + 0.3f);
    float yaw = yawOf(dir);
    switch (i % 3) {
      case 0:
        objects.push_back(staticBox("KerbL" + std::to_string(i), at + side + Vector3{0, 0.3f, 0},
                                    yaw, {0.4f, 0.6f, 0.35f}));
        break;
      case 1:
        objects.push_back(staticBox("KerbR" + std::to_string(i), at - side + Vector3{0, 0.3f, 0},
                                    yaw, {0.4f, 0.6f, 0.35f}));
        break;
      default:
        objects.push_back(staticBox("Pillar" + std::to_string(i),
                                    at - Vector3{0, kRoadHeight / 2 + 1, 0}, yaw,
                                    {2, kRoadHeight - 2, 2}));
        break;
    }
  }
  nlohmann::json route = {{"name", "Route"},
                          {"components", {{{"type", "CarRoute"}, {"closed", true}}}}};
  route["children"] = nlohmann::json::array();
  for (int i = 0; i < line.pointCount(); ++i) {
    Vector3 p = line.point(i);
    route["children"].push_back({{"name", "W" + std::to_string(i)}, {"position", {p.x, p.y, p.z}}});
  }
  if (markedStatic)
    for (auto& piece : objects) piece["static"] = true;
  objects.push_back(route);
  for (int c = 0; c < kCars; ++c) {
    float along = line.length() * static_cast<float>(c) / kCars;
    Vector3 at = line.pointAt(along) + Vector3{0, 1, 0};
    carscene::CarSpec spec;
    spec.name = "Car" + std::to_string(c);
    spec.position[0] = at.x;
    spec.position[1] = at.y;
    spec.position[2] = at.z;
    spec.yaw = yawOf(line.pointAt(along + 1) - line.pointAt(along));
    spec.extra.push_back({{"type", "CarAIDriver"}});
    objects.push_back(carscene::car(spec));
  }
  return {{"objects", objects}};
}

struct Race {
  engine::World world;
  engine::PhysicsSystem physics{world};
};

// Steps timed per race: the race is rebuilt (untimed) after this many, so every run measures
// the same stretch of driving however many iterations the library picks.
constexpr int kTimedSteps = 1000;
// Untimed steps first: off the line and up through the gears.
constexpr int kWarmUpSteps = 250;

std::unique_ptr<Race> startRace(int staticPieces, bool markedStatic, std::string* why) {
  auto race = std::make_unique<Race>();
  if (!carscene::load(race->world, level(staticPieces, markedStatic), why)) return nullptr;
  for (int i = 0; i < kWarmUpSteps; ++i) race->world.runFrame(0.02);
  return race;
}

void runRace(benchmark::State& state, bool markedStatic) {
  engine::Log::setEchoToStandardError(false);
  int pieces = static_cast<int>(state.range(0));
  std::string why;
  std::unique_ptr<Race> race = startRace(pieces, markedStatic, &why);
  if (!race) {
    state.SkipWithError(why.c_str());
    return;
  }
  int steps = 0, resets = 0;
  auto countResets = [&] {
    for (auto* c : race->world.findComponents(engine::vehicles::CarAIDriver::staticType()))
      resets += static_cast<engine::vehicles::CarAIDriver*>(c)->resets;
  };
  for (auto _ : state) {
    if (steps == kTimedSteps) {
      state.PauseTiming();
      countResets();
      race.reset();
      race = startRace(pieces, markedStatic, &why);
      steps = 0;
      state.ResumeTiming();
    }
    race->world.runFrame(0.02);
    ++steps;
  }
  countResets();
  state.counters["static_pieces"] = pieces;
  state.counters["resets"] = resets;
  state.counters["per_car"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCars,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FixedStepOfThirteenCars(benchmark::State& state) {
  runRace(state, false);
}
// The same race with the track marked static: the scene no longer looks for moved pieces.
void FixedStepOfThirteenCarsOnStaticTrack(benchmark::State& state) {
  runRace(state, true);
}
// One fixed step of a small car scene (flat ground, one car driving) in a world that has
// already loaded the scene `reloads` times before: a reload must leave no cost behind, so both
// arguments cost the same.
void DriveAfterReloads(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  auto reloads = static_cast<int>(state.range(0));
  engine::World world;
  engine::PhysicsSystem physics{world};
  carscene::CarSpec car;
  car.extra.push_back({{"type", "CarAIDriver"}});
  nlohmann::json scene = carscene::track("flat.json", {car});
  std::string why;
  for (int i = 0; i <= reloads; ++i) {
    if (!carscene::load(world, scene, &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    world.runFrame(0.02);
  }
  int steps = 0;
  for (auto _ : state) {
    if (steps == kTimedSteps) {
      state.PauseTiming();
      carscene::load(world, scene, &why);
      steps = 0;
      state.ResumeTiming();
    }
    world.runFrame(0.02);
    ++steps;
  }
  engine::physics::WorldStats stats = physics.physicsWorld().stats();
  state.counters["reloads"] = reloads;
  state.counters["body_slots"] = stats.bodySlots;
  state.counters["collider_slots"] = stats.colliderSlots;
  state.counters["proxies"] = stats.broadphaseProxies;
}

BENCHMARK(DriveAfterReloads)->Arg(0)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FixedStepOfThirteenCars)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FixedStepOfThirteenCarsOnStaticTrack)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
