#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace frontend {

/// One picture as a GL texture, with the border that stays unstretched when it is drawn
/// nine-sliced (0: stretched whole).
struct UiPicture {
  unsigned texture = 0;
  int width = 0, height = 0;
  /// Border in picture pixels.
  int border = 0;
};

/// The UI's pictures as GL textures, made on first use: a name registered at run time
/// (engine::Sprites) first, else a file under the packaged pictures folder ("ui/lock" is
/// pictures/ui/lock.png), else a picture file given by its full path (a cached download).
/// A name that finds nothing is remembered, so it costs one look per second at most. What is
/// not drawn for a while is let go (releaseUnused).
/// Needs a current GL context for lookups and for its destruction.
class UiPictures {
 public:
  UiPictures();
  ~UiPictures();
  UiPictures(const UiPictures&) = delete;
  UiPictures& operator=(const UiPictures&) = delete;

  /// Where packaged pictures live, and reads their nine-slice borders (borders.json).
  void setFolder(const std::filesystem::path& folder);
  /// The picture of a sprite name, or nullptr when there is none.
  const UiPicture* find(const std::string& name);
  /// Textures held now.
  size_t size() const;
  /// Lets go of the textures not asked for in the last kIdleRelease before now: a full-screen
  /// ad or a menu's backdrop is several MiB the driver keeps while a level is driven. A
  /// picture asked for again is read again.
  void releaseUnused(std::chrono::steady_clock::time_point now);

  /// Lets go of every texture.
  void releaseAll();

  static constexpr std::chrono::seconds kIdleRelease{3};

 private:
  struct Entry;
  std::map<std::string, std::unique_ptr<Entry>> entries_;
  std::map<std::string, int> borders_;
  std::filesystem::path folder_;
};

}  // namespace frontend
