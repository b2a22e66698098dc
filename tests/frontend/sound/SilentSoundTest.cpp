// Without sound: `--mute` opens no device, a machine without one plays silent and says so in
// one log line (the sound libraries' own complaints kept off the terminal), and a missing
// sounds folder is the one failure init reports. The game runs on through every case.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/audio/AudioSource.h"
#include "frontend/sound/SoundSystem.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

int linesWith(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos;
  return n;
}

class SilentSound : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    Log::takeRecent();
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(R"({"objects": [{"name": "Speaker",
        "components": [{"type": "AudioSource", "clip": "bike_idle", "loop": true}]}]})"),
                                        "Silent", &why))
        << why;
  }
  /// A few frames with a one-shot asked for in each: none may pile up on the source.
  void runFrames(frontend::SoundSystem& sound) {
    AudioSource& source = *world.findObject("Speaker")->getComponent<AudioSource>();
    for (int i = 0; i < 5; ++i) {
      source.playOneShot("coin");
      world.runFrame(0.05);
      sound.update(world, 0.05);
    }
    EXPECT_TRUE(source.takeOneShots().empty());
  }
  World world;
};

}  // namespace

TEST_F(SilentSound, MuteOpensNoDevice) {
  frontend::SoundSystem sound;
  std::string why;
  EXPECT_TRUE(sound.init(SKYWAY_ASSETS, true, &why)) << why;
  EXPECT_FALSE(sound.hasDevice());
  runFrames(sound);
  EXPECT_EQ(sound.voicesInUse(), 0);
}

TEST_F(SilentSound, TheDefaultDeviceOrOneLineSayingThereIsNone) {
  testing::internal::CaptureStderr();
  frontend::SoundSystem sound;
  std::string why;
  bool ok = sound.init(SKYWAY_ASSETS, false, &why);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ok) << why;
  std::vector<std::string> lines = Log::takeRecent();
  if (sound.hasDevice()) {
    EXPECT_EQ(linesWith(lines, "sound through"), 1);
  } else {
    // The game's one line, and nothing from ALSA or OpenAL on the terminal.
    EXPECT_EQ(linesWith(lines, "info: no sound device: playing silent"), 1);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(printed, "");
  }
  runFrames(sound);
  EXPECT_EQ(linesWith(Log::takeRecent(), "sound"), 0) << "said again while running";
}

TEST_F(SilentSound, AMissingSoundsFolderIsReportedAndTheGamePlaysSilent) {
  frontend::SoundSystem sound;
  std::string why;
  EXPECT_FALSE(sound.init(std::string(SKYWAY_TEST_DATA) + "/no-such-folder", false, &why));
  EXPECT_NE(why.find("no sounds folder"), std::string::npos) << why;
  EXPECT_FALSE(sound.hasDevice());
  runFrames(sound);
}
