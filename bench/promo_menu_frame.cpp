// One frame of the main menu with its ad facade, panel hooks and a rotating
// cross-promotion icon whose three promoted apps are cached: the menu runs at 60 frames a
// second on a phone, so the ad layer's share of a frame should stay far below a
// millisecond.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "packages/ads/AdMediation.h"
#include "promo/sdk/ZandrelAds.h"

namespace fs = std::filesystem;

static void BM_MenuFrameWithRotatingIcon(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  fs::path data = fs::temp_directory_path() / ("skyway-bench-icons-" + std::to_string(::getpid()));
  fs::create_directories(data);
  std::string picture;
  {
    std::ifstream in(SKYWAY_ASSETS "/pictures/ads/icon.png", std::ios::binary);
    picture.assign(std::istreambuf_iterator<char>(in), {});
  }
  PelloryAdSdk::ZandrelAds::arlist.clear();
  for (const char* p : {"com.one", "com.two", "com.three"}) {
    std::ofstream(data / (std::string(p) + ".png"), std::ios::binary) << picture;
    PelloryAdSdk::ZandrelAds::arlist.push_back(std::string("http://127.0.0.1:9/") + p + ".png");
  }
  engine::Application::setHeadless(true);
  engine::Application::setPaths(SKYWAY_ASSETS, data);
  engine::Application::setSettings({{"platform", "Android"}, {"reachability", "none"}});
  engine::World world;
  world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
  world.setSceneFolder(SKYWAY_ASSETS "/scenes");
  std::string why;
  if (!world.loadSceneNow("Stunt_MainMenu", &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) {
    world.runFrame(1.0 / 60);
    benchmark::DoNotOptimize(engine::ads::AdMediation::global().bannerShown());
  }
  PelloryAdSdk::ZandrelAds::arlist.clear();
  std::error_code ec;
  fs::remove_all(data, ec);
}
BENCHMARK(BM_MenuFrameWithRotatingIcon)->Unit(benchmark::kMicrosecond);
