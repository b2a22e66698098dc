#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A decoded picture: RGBA bytes, 4 per pixel, rows from the top.
struct SpritePicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  /// Rises every time a picture is registered under the same name, so a front end knows to
  /// upload it again.
  std::uint64_t version = 0;
};

/// Pictures made at run time (a downloaded icon, a decoded splash) that UI images and the
/// immediate-mode GUI can name as their sprite. A name registered here wins over a packaged
/// picture of the same name. No display is needed: a front end uploads what it finds. Any
/// thread may register a picture.
class Sprites {
 public:
  /// Registers (or replaces) a picture; false when the size and the bytes do not match, or a
  /// side is over 8192 pixels.
  static bool registerPicture(const std::string& name, int width, int height,
                              std::vector<std::uint8_t> rgba);
  /// Forgets a picture; false when none had the name.
  static bool unregisterPicture(const std::string& name);
  /// The picture of the name, or nullptr.
  static std::shared_ptr<const SpritePicture> find(const std::string& name);
  /// Counts one more holder of a picture that holders keep: a picture shown by parts that
  /// come and go (a rotating icon) lives as long as one of them holds it.
  static void hold(const std::string& name);
  /// One holder lets go; with the last, the picture is forgotten (its memory freed; a front
  /// end lets its texture go once it is unseen). An empty or unheld name does nothing.
  static void letGo(const std::string& name);
  /// Holders of a picture (tests).
  static int holders(const std::string& name);
  /// Forgets every picture and every holder.
  static void clear();
};

}  // namespace engine
