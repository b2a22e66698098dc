/*
 * Keeps pictures in one process-wide map under prefixed names, with a counter that moves on each
 * add or clear so callers can notice changes.
 */
#include "engine/image/RuntimePictures.h"

#include <map>

namespace engine {
namespace {

struct Kept {
  std::map<std::string, Picture> pictures;
  std::uint64_t version = 0;
};

Kept& kept() {
  static Kept k;
  return k;
}

}  // namespace

std::string RuntimePictures::add(const std::string& key, Picture picture) {
  std::string name = kPrefix + key;
  // Replacing a picture reuses its map entry, so a pointer from find then shows the new picture;
  // clear ends such pointers.
  kept().pictures[name] = std::move(picture);
  ++kept().version;
  return name;
}

const Picture* RuntimePictures::find(const std::string& spriteName) {
  auto it = kept().pictures.find(spriteName);
  return it == kept().pictures.end() ? nullptr : &it->second;
}

bool RuntimePictures::isRuntimeName(const std::string& spriteName) {
  return spriteName.rfind(kPrefix, 0) == 0;
}

std::uint64_t RuntimePictures::version() {
  return kept().version;
}
std::size_t RuntimePictures::count() {
  return kept().pictures.size();
}

void RuntimePictures::clear() {
  kept().pictures.clear();
  ++kept().version;
}

}  // namespace engine
