#pragma once

#include <cstdint>
#include <string>

#include "engine/image/Picture.h"

namespace engine {

/// Pictures the game makes while it runs (downloaded icons, packaged consent pictures),
/// kept in memory under a sprite name that UI images and sprite renderers can carry like
/// the name of a packaged picture. Such names start with "runtime:", so the front end
/// knows to take them from here instead of the packaged pictures folder.
class RuntimePictures {
 public:
  static constexpr const char* kPrefix = "runtime:";

  /// Keeps the picture under "runtime:" + key (replacing one of that key) and returns
  /// the sprite name.
  static std::string add(const std::string& key, Picture picture);
  /// The picture of a sprite name, or nullptr when none is kept under it.
  static const Picture* find(const std::string& spriteName);
  static bool isRuntimeName(const std::string& spriteName);
  /// Grows with every add, so a drawer can tell that a picture changed.
  static std::uint64_t version();
  /// Number of pictures kept.
  static std::size_t count();
  static void clear();
};

}  // namespace engine
