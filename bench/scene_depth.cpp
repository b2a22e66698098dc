// How loading a scene grows with the nesting of its objects: a chain of N objects, each the
// only child of the one before, against N objects side by side. Both should grow in step
// with N (the fitted complexity is reported); a cost per level that grew with the depth
// would show as the chain's curve bending away from the flat one.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace {

nlohmann::json object(int i) {
  return {{"name", "n" + std::to_string(i)},
          {"position", {i, 0, 0}},
          {"components", nlohmann::json::array({{{"type", "RectTransform"}, {"width", 10}}})}};
}

nlohmann::json chain(int count) {
  nlohmann::json node = object(count - 1);
  for (int i = count - 2; i >= 0; --i) {
    nlohmann::json parent = object(i);
    parent["children"] = nlohmann::json::array({std::move(node)});
    node = std::move(parent);
  }
  return {{"objects", nlohmann::json::array({std::move(node)})}};
}

nlohmann::json flat(int count) {
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < count; ++i) objects.push_back(object(i));
  return {{"objects", std::move(objects)}};
}

void load(benchmark::State& state, const nlohmann::json& scene) {
  engine::Log::setEchoToStandardError(false);
  engine::World world;
  std::string why;
  for (auto _ : state) {
    if (!world.loadSceneFromJson(scene, "bench", &why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    benchmark::DoNotOptimize(world.roots().size());
  }
  state.SetComplexityN(state.range(0));
}

void BM_LoadChain(benchmark::State& state) {
  load(state, chain(static_cast<int>(state.range(0))));
}
void BM_LoadFlat(benchmark::State& state) {
  load(state, flat(static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_LoadChain)->DenseRange(8, engine::kMaxSceneDepth + 1, 8)->Complexity();
BENCHMARK(BM_LoadFlat)->DenseRange(8, engine::kMaxSceneDepth + 1, 8)->Complexity();
