// The sound's share of a frame: following every running audio source (clip, volume, pitch,
// place, one-shots) and the listener. A busy scene has far fewer than 48 sources; the goal
// is under 0.2 ms per frame for those 48, so the sound never shows in the frame budget.
// Runs on OpenAL's loopback device, so the mixing itself (OpenAL's own thread on a real
// device) is measured apart, in the second bench.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/render/Camera.h"
#include "frontend/sound/SoundSystem.h"

namespace {

constexpr int kSources = 48;

struct BusyScene {
  engine::World world;
  frontend::SoundSystem sound;
  std::vector<engine::AudioSource*> sources;

  bool open(benchmark::State& state) {
    engine::Log::setEchoToStandardError(false);
    std::string why;
    if (!sound.initLoopback(SKYWAY_ASSETS, 22050, &why)) {
      state.SkipWithError(why.c_str());
      return false;
    }
    world.createObject("Eye")->addComponent<engine::Camera>();
    const char* clips[] = {"bike_idle", "bike_high", "engine_idle", "engine_high"};
    for (int i = 0; i < kSources; ++i) {
      auto* object = world.createObject("Car" + std::to_string(i));
      object->transform().setPosition({float(i % 8) * 4, 0, float(i / 8) * 6});
      auto* source = object->addComponent<engine::AudioSource>();
      source->clip = clips[i % 4];
      source->loop = true;
      source->spatialBlend = 1;
      source->play();
      sources.push_back(source);
    }
    world.runFrame(1.0 / 60);
    sound.update(world, 1.0 / 60);
    return true;
  }

  /// What the game does to its sources in a frame: revs change pitch and volume, cars move,
  /// one of them clicks a gear.
  void drive(long long frame) {
    float t = float(frame % 600) / 600;
    for (int i = 0; i < kSources; ++i) {
      sources[size_t(i)]->pitch = 1 + t;
      sources[size_t(i)]->volume = 1 - t / 2;
      sources[size_t(i)]->transform().translate({0, 0, 0.3f});
    }
    if (frame % 10 == 0) sources[size_t(frame / 10 % kSources)]->playOneShot("bike_gear");
  }
};

void FollowFortyEightPlacedSources(benchmark::State& state) {
  BusyScene scene;
  if (!scene.open(state)) return;
  long long frame = 0;
  for (auto _ : state) {
    scene.drive(frame++);
    scene.sound.update(scene.world, 1.0 / 60);
    // Keep the one-shots ending as they would in real time.
    if (frame % 30 == 0) {
      state.PauseTiming();
      scene.sound.renderLoopback(22050 / 2);
      state.ResumeTiming();
    }
  }
  state.counters["voices"] = scene.sound.voicesInUse();
}
BENCHMARK(FollowFortyEightPlacedSources)->Unit(benchmark::kMicrosecond);

void MixOneFrameOfFortyEightSources(benchmark::State& state) {
  BusyScene scene;
  if (!scene.open(state)) return;
  for (auto _ : state) {
    auto mix = scene.sound.renderLoopback(22050 / 60);
    benchmark::DoNotOptimize(mix.data());
  }
}
BENCHMARK(MixOneFrameOfFortyEightSources)->Unit(benchmark::kMicrosecond);

}  // namespace
