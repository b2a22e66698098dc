/*
 * Reads and writes the player's settings in engine::Store, keeping no copy of its own. Reads
 * replace bad numbers without writing the repair back; writes clamp numbers first and are skipped
 * when the store already holds the value. setWindow() and keepChanges() both leave the size to
 * setWindowSize(), which limits it.
 */
#include "frontend/window/StoredSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/services/SettingKeys.h"
#include "engine/services/Store.h"
#include "frontend/FrontEndSettings.h"

namespace frontend {
namespace {

int storedInt(const char* key, int fallback) {
  return engine::Store::has(key) ? engine::Store::getInt(key) : fallback;
}

void storeIntIfChanged(const char* key, int value) {
  // A missing key is written even when the value equals its default, so the player's choice stays
  // if the default changes later.
  if (!engine::Store::has(key) || engine::Store::getInt(key) != value)
    engine::Store::setInt(key, value);
}

}  // namespace

float StoredSettings::volume() {
  if (!engine::Store::has(settings::kVolume)) return settings::kDefaultVolume;
  const float volume = engine::Store::getFloat(settings::kVolume);
  // The finite test has to come first, as clamp passes NaN through. A stored 1.7 reads as 1, but
  // infinity reads as the default.
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : settings::kDefaultVolume;
}

void StoredSettings::setVolume(float volume) {
  if (!std::isfinite(volume)) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (engine::Store::has(settings::kVolume) && engine::Store::getFloat(settings::kVolume) == volume)
    return;
  engine::Store::setFloat(settings::kVolume, volume);
}

int StoredSettings::quality() {
  return std::clamp(storedInt(settings::kQuality, settings::kDefaultQuality), settings::kQualityLow,
                    settings::kQualityHigh);
}

bool StoredSettings::ghostsShown() {
  // The game reads the same key: anything but 1 shows them.
  return engine::Store::getInt(engine::setting_keys::kGhostsOff) != 1;
}

void StoredSettings::setGhostsShown(bool shown) {
  // The key says "off", so the value is turned round: shown stores 0, hidden stores 1.
  storeIntIfChanged(engine::setting_keys::kGhostsOff, shown ? 0 : 1);
}

void StoredSettings::setQuality(int quality) {
  storeIntIfChanged(settings::kQuality,
                    std::clamp(quality, settings::kQualityLow, settings::kQualityHigh));
}

WindowChoice StoredSettings::window() {
  WindowChoice choice;
  choice.fullscreen = storedInt(settings::kFullscreen, 0) != 0;
  choice.vsync = storedInt(settings::kVsync, 1) != 0;
  const int width = storedInt(settings::kWindowWidth, settings::kDefaultWindowWidth);
  const int height = storedInt(settings::kWindowHeight, settings::kDefaultWindowHeight);
  // A size that cannot be right (zero, negative, absurd) falls back as a whole, so a
  // damaged width does not combine with a good height into a strange shape.
  const bool sane =
      width >= kMinWidth && width <= kMaxSize && height >= kMinHeight && height <= kMaxSize;
  choice.width = sane ? width : settings::kDefaultWindowWidth;
  choice.height = sane ? height : settings::kDefaultWindowHeight;
  return choice;
}

void StoredSettings::setWindow(const WindowChoice& window) {
  storeIntIfChanged(settings::kFullscreen, window.fullscreen ? 1 : 0);
  storeIntIfChanged(settings::kVsync, window.vsync ? 1 : 0);
  setWindowSize(window.width, window.height);
}

void StoredSettings::keepChanges(const WindowChoice& before, const WindowChoice& after) {
  if (after.fullscreen != before.fullscreen)
    storeIntIfChanged(settings::kFullscreen, after.fullscreen ? 1 : 0);
  if (after.vsync != before.vsync) storeIntIfChanged(settings::kVsync, after.vsync ? 1 : 0);
  // The size is kept as a pair: going from 1024 x 768 to 1024 x 576 hands over both, so the stored
  // width always belongs to the stored height.
  if (after.width != before.width || after.height != before.height)
    setWindowSize(after.width, after.height);
}

void StoredSettings::setWindowSize(int width, int height) {
  // Each side is clamped alone, so 500 x 9000 is stored as 640 x 8192, which window() accepts when
  // it reads it back.
  storeIntIfChanged(settings::kWindowWidth, std::clamp(width, kMinWidth, kMaxSize));
  storeIntIfChanged(settings::kWindowHeight, std::clamp(height, kMinHeight, kMaxSize));
}

}  // namespace frontend
