// Drawing one frame of the gameplay scene at 1280 x 720: every level object loaded, one
// level switched on, the player's car driving on the autopilot among the rivals. The time is
// the CPU's share (walking the scene, grouping, streaming instances, issuing calls); the
// GPU's work is waited for outside the timing. Set SKYWAY_DRAW_PICTURE=FILE.png to keep
// the last frame as a picture, SKYWAY_DRAW_QUALITY=0..2 to draw at another quality.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "engine/app/Store.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/vehicles/ConsoleCommands.h"
#include "frontend/draw/DrawList.h"
#include "frontend/draw/SceneRenderer.h"
#include "frontend/window/FramePixels.h"
#include "frontend/window/OffscreenContext.h"
#include "game/flow/GamePlayHandler.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

bool startLevel(engine::World& world, int mode, int level, std::string* why) {
  engine::Log::setEchoToStandardError(false);
  world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
  world.setSceneFolder(SKYWAY_ASSETS "/scenes");
  engine::Store::resetMemory();
  engine::Store::setInt("mode", mode);
  engine::Store::setInt("level_number", level);
  if (!world.loadSceneNow("Stunt_GamePlay", why)) return false;
  world.runFrame(1.0 / 60);
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  if (!handler) {
    *why = "no gameplay controller";
    return false;
  }
  handler->ModleSelctionBtn();
  world.runFrame(1.0 / 60);
  return engine::vehicles::setAutopilot(world, true, why);
}

}  // namespace

// Arguments: mode, seconds driven before the frame is drawn.
static void BM_DrawGamePlayFrame(benchmark::State& state) {
  std::string why;
  auto context = frontend::OffscreenContext::create(kWidth, kHeight, &why);
  if (!context) {
    state.SkipWithError(("no off-screen OpenGL context: " + why).c_str());
    return;
  }
  engine::World world;
  engine::PhysicsSystem physics(world);
  if (!startLevel(world, static_cast<int>(state.range(0)), 0, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (int i = 0; i < state.range(1) * 60; ++i) world.runFrame(1.0 / 60);
  frontend::SceneRenderer renderer;
  if (!renderer.init(SKYWAY_ASSETS, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  if (const char* quality = std::getenv("SKYWAY_DRAW_QUALITY"))
    renderer.setQuality(std::atoi(quality));
  renderer.draw(world, kWidth, kHeight);  // first frame builds the meshes and the road
  glFinish();
  for (auto _ : state) {
    renderer.draw(world, kWidth, kHeight);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = renderer.stats().triangles;
  if (const char* file = std::getenv("SKYWAY_DRAW_PICTURE")) {
    std::string name = file;
    name.insert(name.size() > 4 ? name.size() - 4 : name.size(),
                "-" + std::to_string(state.range(0)) + "-" + std::to_string(state.range(1)));
    if (!frontend::writePng(name, kWidth, kHeight, context->readPixels(), &why))
      state.SkipWithError(why.c_str());
  }
}
BENCHMARK(BM_DrawGamePlayFrame)
    ->Args({0, 0})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Args({3, 4})
    ->Unit(benchmark::kMillisecond);

// The walk alone: finding what to draw among all the loaded objects.
static void BM_CollectGamePlayScene(benchmark::State& state) {
  engine::World world;
  engine::PhysicsSystem physics(world);
  std::string why;
  if (!startLevel(world, 0, 0, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (int i = 0; i < 240; ++i) world.runFrame(1.0 / 60);
  frontend::DrawList list;
  for (auto _ : state) {
    list.collect(world);
    benchmark::DoNotOptimize(list.meshes.data());
  }
  state.counters["meshes"] = static_cast<double>(list.meshes.size());
}
BENCHMARK(BM_CollectGamePlayScene)->Unit(benchmark::kMicrosecond);
