/*
 * Turns scene names and build indices into checked plain names, holds at most one pending load per
 * directory until it is taken, and forwards the static scene calls to the current world. An index
 * is swapped for its name as soon as it is requested, so a pending load is held as a name. Apart
 * from that, one process-wide list of flag pointers is filled by registration and set to false in
 * a single sweep.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

bool SceneDirectory::isPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name[0] != '.';
}

std::optional<std::string> SceneDirectory::resolve(const std::string& nameOrIndex,
                                                   std::string* why) const {
  std::string name = nameOrIndex;
  if (!name.empty() &&
      std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
    // All digits means an index, never a name: with three scenes "2" gives the last one and "3"
    // fails, as does a number too large for size_t.
    size_t index = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || index >= buildList_.size()) {
      if (why) *why = "no scene at build index " + name;
      return std::nullopt;
    }
    name = buildList_[index];
  }
  // Build list entries pass this check too, so "../a" is refused from either source; empty input
  // also ends here.
  if (!isPlainName(name)) {
    if (why) *why = "no scene named '" + name + "'";
    return std::nullopt;
  }
  return name;
}

int SceneDirectory::buildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

void SceneDirectory::request(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
    Log::error("no scene at build index " + std::to_string(buildIndex));
    return;
  }
  pending_ = buildList_[static_cast<size_t>(buildIndex)];
}

std::optional<std::string> SceneDirectory::takeRequest() {
  std::optional<std::string> name = std::move(pending_);
  // A moved-from optional still holds a value, so without this reset hasRequest() would stay true.
  pending_.reset();
  return name;
}

void SceneManager::loadScene(const std::string& name) {
  World::current().requestLoad(name);
}
void SceneManager::loadScene(int buildIndex) {
  World::current().requestLoad(buildIndex);
}
const std::string& SceneManager::activeSceneName() {
  return World::current().sceneName();
}
int SceneManager::activeSceneBuildIndex() {
  return World::current().sceneBuildIndex();
}

namespace {
std::vector<bool*>& sceneFlags() {
  static std::vector<bool*> flags;
  return flags;
}
}  // namespace

void SceneManager::lowerOnSceneLoad(bool* flag) {
  auto& flags = sceneFlags();
  // The pointer itself is kept and nothing here removes it, so the flag must outlive every later
  // sweep.
  if (flag && std::find(flags.begin(), flags.end(), flag) == flags.end()) flags.push_back(flag);
}

void SceneManager::lowerSceneFlags() {
  for (bool* flag : sceneFlags()) *flag = false;
}

}  // namespace engine
