#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/services/SettingKeys.h"
#include "engine/services/Store.h"
#include "frontend/FrontEndSettings.h"
#include "frontend/window/StoredSettings.h"
#include "support/ProcessState.h"

namespace frontend {
namespace {

class StoredSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }
};

TEST_F(StoredSettingsTest, KeysNeverWrittenReadAsTheDefaults) {
  EXPECT_EQ(StoredSettings::volume(), 1.0f);
  EXPECT_EQ(StoredSettings::quality(), settings::kQualityHigh);
  EXPECT_EQ(StoredSettings::window(), WindowChoice{});
  EXPECT_TRUE(StoredSettings::window().vsync);
  EXPECT_TRUE(StoredSettings::ghostsShown());
}

TEST_F(StoredSettingsTest, ChoicesComeBackAsStored) {
  StoredSettings::setVolume(0.25f);
  StoredSettings::setQuality(0);
  StoredSettings::setWindow({true, false, 1600, 900});
  EXPECT_EQ(StoredSettings::volume(), 0.25f);
  EXPECT_EQ(engine::Store::getFloat("frontend.volume"), 0.25f);
  EXPECT_EQ(StoredSettings::quality(), 0);
  EXPECT_EQ(StoredSettings::window(), (WindowChoice{true, false, 1600, 900}));
  // A muted game stays muted: zero is a choice, not "never written".
  StoredSettings::setVolume(0);
  EXPECT_EQ(StoredSettings::volume(), 0);
  StoredSettings::setGhostsShown(false);
  EXPECT_FALSE(StoredSettings::ghostsShown());
  EXPECT_EQ(engine::Store::getInt(engine::setting_keys::kGhostsOff), 1) << "the key the game reads";
  StoredSettings::setGhostsShown(true);
  EXPECT_TRUE(StoredSettings::ghostsShown());
}

TEST_F(StoredSettingsTest, OnlyWhatThePlayerChangesIsKept) {
  // A run started at 1024 x 768, full screen: the player turns vsync off, then leaves
  // full screen. Neither the size nor anything else of the command line is stored.
  const WindowChoice started{true, true, 1024, 768};
  WindowChoice now = started;
  now.vsync = false;
  StoredSettings::keepChanges(started, now);
  WindowChoice later = now;
  later.fullscreen = false;
  StoredSettings::keepChanges(now, later);
  EXPECT_EQ(StoredSettings::window(), (WindowChoice{false, false, 1280, 720}));
  EXPECT_FALSE(engine::Store::has(settings::kWindowWidth));
  // A size picked in Settings is kept, held within range.
  WindowChoice picked = later;
  picked.width = 720;
  picked.height = 100000;
  StoredSettings::keepChanges(later, picked);
  EXPECT_EQ(StoredSettings::window(), (WindowChoice{false, false, 720, StoredSettings::kMaxSize}));
  // Nothing changed, nothing written: a value stored by hand stays.
  engine::Store::setInt(settings::kVsync, 1);
  StoredSettings::keepChanges(picked, picked);
  EXPECT_TRUE(StoredSettings::window().vsync);
}

TEST_F(StoredSettingsTest, DamagedValuesReadAsTheNearestSaneOnes) {
  engine::Store::setFloat(settings::kVolume, 7);
  EXPECT_EQ(StoredSettings::volume(), 1);
  engine::Store::setFloat(settings::kVolume, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(StoredSettings::volume(), 1);
  engine::Store::setInt(settings::kQuality, 9);
  EXPECT_EQ(StoredSettings::quality(), 2);
  engine::Store::setInt(settings::kQuality, -3);
  EXPECT_EQ(StoredSettings::quality(), 0);
  // One bad side of the size resets both, so the window keeps the game's shape.
  engine::Store::setInt(settings::kWindowWidth, 1920);
  engine::Store::setInt(settings::kWindowHeight, -40);
  EXPECT_EQ(StoredSettings::window().width, 1280);
  EXPECT_EQ(StoredSettings::window().height, 720);
  // The ghosts go off only for the one value the game reads as off.
  engine::Store::setInt(engine::setting_keys::kGhostsOff, 7);
  EXPECT_TRUE(StoredSettings::ghostsShown());
  // Writes are held within range too.
  StoredSettings::setWindow({false, true, 10, 100000});
  EXPECT_EQ(engine::Store::getInt(settings::kWindowWidth), StoredSettings::kMinWidth);
  EXPECT_EQ(engine::Store::getInt(settings::kWindowHeight), StoredSettings::kMaxSize);
}

}  // namespace
}  // namespace frontend
