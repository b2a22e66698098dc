/*
 * Checks that volume, quality and window choice survive a trip through engine::Store, and that
 * missing or out-of-range values still read as usable ones. Some tests write to the Store
 * directly, behind StoredSettings, to plant values its setters would not write. The Store is
 * static, so its memory is reset around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/app/Store.h"
#include "frontend/FrontEndSettings.h"
#include "frontend/window/StoredSettings.h"

namespace frontend {
namespace {

class StoredSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Store::resetMemory(); }
  void TearDown() override { engine::Store::resetMemory(); }
};

TEST_F(StoredSettingsTest, KeysNeverWrittenReadAsTheDefaults) {
  EXPECT_EQ(StoredSettings::volume(), 1.0f);
  EXPECT_EQ(StoredSettings::quality(), settings::kQualityHigh);
  EXPECT_EQ(StoredSettings::window(), WindowChoice{});
  EXPECT_TRUE(StoredSettings::window().vsync);
}

TEST_F(StoredSettingsTest, ChoicesComeBackAsStored) {
  StoredSettings::setVolume(0.25f);
  StoredSettings::setQuality(0);
  StoredSettings::setWindow({true, false, 1600, 900});
  EXPECT_EQ(StoredSettings::volume(), 0.25f);
  // Reading by the literal name pins the stored key: a renamed key would lose volumes already
  // saved.
  EXPECT_EQ(engine::Store::getFloat("frontend.volume"), 0.25f);
  EXPECT_EQ(StoredSettings::quality(), 0);
  EXPECT_EQ(StoredSettings::window(), (WindowChoice{true, false, 1600, 900}));
  // A muted game stays muted: zero is a choice, not "never written".
  StoredSettings::setVolume(0);
  EXPECT_EQ(StoredSettings::volume(), 0);
}

TEST_F(StoredSettingsTest, DamagedValuesReadAsTheNearestSaneOnes) {
  engine::Store::setFloat(settings::kVolume, 7);
  EXPECT_EQ(StoredSettings::volume(), 1);
  // NaN fails every ordered comparison, so comparing it with the limits does not catch it by
  // itself.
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
  // Writes are held within range too.
  StoredSettings::setWindow({false, true, 10, 100000});
  // Read straight from the Store, so clamping on reading could not hide a bad write. Here each
  // side is clamped alone, 10 up and 100000 down.
  EXPECT_EQ(engine::Store::getInt(settings::kWindowWidth), StoredSettings::kMinWidth);
  EXPECT_EQ(engine::Store::getInt(settings::kWindowHeight), StoredSettings::kMaxSize);
}

}  // namespace
}  // namespace frontend
