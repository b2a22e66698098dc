/*
 * Holds run-time pictures by name in one process-wide table, with a separate count of holders, so
 * a name can be held before its picture arrives. Each access takes the registry's lock. A
 * registered picture is not altered afterwards, only replaced by a new one, so a reader can use
 * what find() gave it without the lock.
 */
#include "engine/scene/ui/Sprites.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

// A picture may be decoded on a download's thread and registered from there, while the
// front end looks pictures up on the main thread.
struct Registry {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const SpritePicture>> pictures;
  std::map<std::string, int> holders;
  std::uint64_t lastVersion = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

bool Sprites::registerPicture(const std::string& name, int width, int height,
                              std::vector<std::uint8_t> rgba) {
  // Beyond 8192 pixels a side no GL texture can be counted on.
  constexpr int kMaxSide = 8192;
  // The sides are checked first, so a negative one is not converted to a huge size_t. A 2 x 2
  // picture needs exactly 16 bytes.
  if (name.empty() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  auto picture = std::make_shared<SpritePicture>();
  picture->width = width;
  picture->height = height;
  picture->rgba = std::move(rgba);
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  // One counter serves all names and clear() leaves it alone, so a name forgotten and registered
  // again still gets a higher version.
  picture->version = ++r.lastVersion;
  r.pictures[name] = std::move(picture);
  return true;
}

bool Sprites::unregisterPicture(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.pictures.erase(name) > 0;
}

std::shared_ptr<const SpritePicture> Sprites::find(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.pictures.find(name);
  // The shared pointer keeps the picture alive for the caller even if it is replaced or forgotten
  // meanwhile.
  return it == r.pictures.end() ? nullptr : it->second;
}

void Sprites::hold(const std::string& name) {
  if (name.empty()) return;
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  ++r.holders[name];
}

void Sprites::letGo(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.holders.find(name);
  if (it == r.holders.end()) return;
  if (--it->second > 0) return;
  r.holders.erase(it);
  r.pictures.erase(name);
}

int Sprites::holders(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.holders.find(name);
  return it == r.holders.end() ? 0 : it->second;
}

void Sprites::clear() {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.pictures.clear();
  r.holders.clear();
}

}  // namespace engine
