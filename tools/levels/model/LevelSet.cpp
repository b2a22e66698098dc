#include "tools/levels/model/LevelSet.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/SceneSource.h"
#include "tools/levels/model/LevelNames.h"

namespace levels {

std::filesystem::path assetsFolder(const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::path tree = root / "assets";
  return std::filesystem::is_directory(tree, ec) ? tree : root;
}
std::filesystem::path descriptionFolder(const std::filesystem::path& root) {
  return assetsFolder(root) / "levels" / "src";
}
std::filesystem::path levelFileFolder(const std::filesystem::path& root) {
  return assetsFolder(root) / "levels";
}

bool selected(const std::vector<std::string>& names, const LevelTarget& target) {
  if (names.empty()) return true;
  for (const std::string& n : names)
    if (n == target.name || n == kModeNames[target.mode]) return true;
  return false;
}

LoadedLevel loadLevel(const LevelTarget& target, const std::string& text) {
  LoadedLevel l;
  l.target = target;
  l.description = parseDescription(target.name, text, l.parseErrors);
  if (l.parseErrors.empty())
    l.track = layOut(l.description, target.finish, target.finishYaw, modeWidth(target.mode));
  return l;
}

bool readDescriptionFile(const std::filesystem::path& file, std::string& text, std::string* why) {
  std::error_code ec;
  // A link to a device (/dev/zero) or a pipe is no description, and would never end.
  std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return *why = "it does not exist", false;
  if (!std::filesystem::is_regular_file(status)) return *why = "it is not a plain file", false;
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxDescriptionBytes)
    return *why = "it is larger than " + std::to_string(kMaxDescriptionBytes / 1024) + " KiB",
           false;
  return engine::readWholeFile(file, "description", text, why) &&
         (text.size() <= kMaxDescriptionBytes ||
          (*why = "it grew past " + std::to_string(kMaxDescriptionBytes / 1024) + " KiB", false));
}

bool loadLevels(const std::filesystem::path& root, const std::vector<std::string>& names,
                LevelSet& out, std::string* why) {
  out.root = root;
  if (!readSceneFacts(assetsFolder(root) / "scenes" / "Stunt_GamePlay.json", out.scene, why))
    return false;
  std::vector<LevelTarget> targets = levelTargets(out.scene);
  for (const std::string& n : names) {
    bool known = false;
    for (const LevelTarget& t : targets) known |= selected({n}, t);
    if (!known) {
      *why = "no level or mode is called '" + n + "'";
      return false;
    }
  }
  for (const LevelTarget& t : targets) {
    if (!selected(names, t)) continue;
    std::filesystem::path source = descriptionFolder(root) / (t.name + ".lvl");
    LoadedLevel l;
    std::string text, cannot;
    if (readDescriptionFile(source, text, &cannot)) {
      l = loadLevel(t, text);
    } else {
      l.target = t;
      l.readable = false;
      l.unreadableWhy = cannot;
    }
    l.source = source;
    out.levels.push_back(std::move(l));
  }
  return true;
}

}  // namespace levels
