// The packaged clips: every one a scene's audio sources name (and the button click) is
// there and loads; each is small, in the game's format, and a clip made to repeat runs
// from its end into its start without a click.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "frontend/sound/SoundClip.h"
#include "frontend/sound/SoundSystem.h"

using frontend::SoundClip;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = SKYWAY_ASSETS;

/// Clip name -> whether some source plays it looping, from the AudioSource components of
/// every scene and level file.
void collect(const nlohmann::json& objects, std::map<std::string, bool>& clips) {
  if (!objects.is_array()) return;
  for (const auto& object : objects) {
    for (const auto& c : object.value("components", nlohmann::json::array())) {
      if (c.value("type", "") != "AudioSource" || c.value("clip", "").empty()) continue;
      clips[c["clip"].get<std::string>()] |= c.value("loop", false);
    }
    collect(object.value("children", nlohmann::json::array()), clips);
  }
}

std::map<std::string, bool> clipsTheScenesPlay() {
  std::map<std::string, bool> clips;
  for (const char* folder : {"scenes", "levels"}) {
    for (const auto& entry : fs::directory_iterator(kAssets / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      auto document = nlohmann::json::parse(in);
      if (document.is_object()) collect(document.value("objects", nlohmann::json::array()), clips);
    }
  }
  clips[frontend::SoundSystem::kClickClip] |= false;
  return clips;
}

}  // namespace

TEST(PackagedClips, EveryClipAScenePlaysLoadsAndLoopsWhenPlayedLooping) {
  auto clips = clipsTheScenesPlay();
  // The menu, the drive and the motorbike all make sound.
  EXPECT_GE(clips.size(), 4u);
  for (const auto& [name, looping] : clips) {
    std::string why;
    auto clip = SoundClip::load(kAssets / "sounds" / (name + ".wav"), &why);
    ASSERT_TRUE(clip) << name << ": " << why;
    if (looping) {
      EXPECT_TRUE(clip->namedLoop) << name << " is played looping";
    }
  }
}

TEST(PackagedClips, AreSmallInTheGameFormatAndLoopWithoutAClick) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(kAssets / "sounds")) {
    ++count;
    const std::string name = entry.path().filename().string();
    ASSERT_EQ(entry.path().extension(), ".wav") << name;
    std::string why;
    auto clip = SoundClip::load(entry.path(), &why);
    ASSERT_TRUE(clip) << name << ": " << why;
    EXPECT_EQ(clip->sampleRate, 22050) << name;
    EXPECT_EQ(clip->channels, 1) << name;
    EXPECT_GT(clip->seconds(), 0.02) << name;
    EXPECT_LT(clip->seconds(), 6.0) << name;

    int peak = 0, widestStep = 0;
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
      peak = std::max(peak, std::abs(int(clip->samples[i])));
      if (i > 0)
        widestStep = std::max(widestStep, std::abs(clip->samples[i] - clip->samples[i - 1]));
    }
    EXPECT_GT(peak, 32767 / 4) << name << " is nearly silent";
    if (!clip->namedLoop) continue;
    ASSERT_LT(clip->loopStart, clip->loopEnd) << name;
    ASSERT_LE(clip->loopEnd, clip->frameCount()) << name;
    // Across the seam the wave steps no further than it does anywhere inside the clip.
    int seam = std::abs(clip->samples[clip->loopEnd - 1] - clip->samples[clip->loopStart]);
    EXPECT_LE(seam, widestStep) << name;
  }
  EXPECT_GT(count, 0);
}
