/*
 * Keeps RGBA pictures by name in one process-wide registry and hands them out as shared, read-only
 * pointers, so a picture already handed out outlives its replacement or removal.
 */
#include "engine/ui/Sprites.h"

#include <map>

namespace engine {
namespace {

struct Registry {
  std::map<std::string, std::shared_ptr<const SpritePicture>> pictures;
  std::uint64_t lastVersion = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

bool Sprites::registerPicture(const std::string& name, int width, int height,
                              std::vector<std::uint8_t> rgba) {
  // Sizes are checked as positive before the casts, which would turn a negative into a huge count;
  // a 2x3 picture needs exactly 24 bytes.
  if (name.empty() || width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  auto picture = std::make_shared<SpritePicture>();
  picture->width = width;
  picture->height = height;
  picture->rgba = std::move(rgba);
  // One counter serves all names, so re-registering a name yields a new, higher version.
  picture->version = ++registry().lastVersion;
  registry().pictures[name] = std::move(picture);
  return true;
}

bool Sprites::unregisterPicture(const std::string& name) {
  return registry().pictures.erase(name) > 0;
}

std::shared_ptr<const SpritePicture> Sprites::find(const std::string& name) {
  auto it = registry().pictures.find(name);
  return it == registry().pictures.end() ? nullptr : it->second;
}

// Leaves lastVersion alone, so versions given out before are not reused afterwards.
void Sprites::clear() {
  registry().pictures.clear();
}

}  // namespace engine
