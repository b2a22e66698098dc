#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The scenes a world knows: the build list, the folder of scene files, the active scene
/// and the load waiting for the end of the frame.
class SceneDirectory {
 public:
  /// Names of the scenes in build order (index 0 is the first screen).
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  const std::filesystem::path& folder() const { return folder_; }
  /// A scene name is a plain file name inside the scene folder, never a path.
  static bool isPlainName(const std::string& name);
  /// The scene a name or a build index (all digits) stands for; nullopt with a reason when
  /// there is none.
  std::optional<std::string> resolve(const std::string& nameOrIndex, std::string* why) const;
  /// The file a resolved scene name is read from.
  std::filesystem::path fileOf(const std::string& name) const { return folder_ / (name + ".json"); }
  /// Position in the build list, -1 when the scene is not in it.
  int buildIndexOf(const std::string& name) const;

  const std::string& active() const { return active_; }
  void setActive(std::string name) { active_ = std::move(name); }

  /// Asks for a load when the frame ends; a later request in the same frame wins.
  void request(std::string name) { pending_ = std::move(name); }
  /// The scene at a build index; an index outside the list is logged and dropped.
  void request(int buildIndex);
  /// Whether a load was asked for and not yet taken.
  bool hasRequest() const { return pending_.has_value(); }
  /// The load asked for, once (it is forgotten).
  std::optional<std::string> takeRequest();

 private:
  std::vector<std::string> buildList_;
  std::filesystem::path folder_;
  std::string active_;
  std::optional<std::string> pending_;
};

/// Loads scenes by name or build index; the load happens when the frame ends.
class SceneManager {
 public:
  static void loadScene(const std::string& name);
  static void loadScene(int buildIndex);
  static const std::string& activeSceneName();
  static int activeSceneBuildIndex();

  /// A process-wide flag that speaks to the objects of one scene only (a one-shot request
  /// such as "take the wheel from the player"): every scene load lowers it, so a flag
  /// raised in one scene never acts on the next one.
  static void lowerOnSceneLoad(bool* flag);
  /// Lowers every such flag; the world does this as a new scene is installed.
  static void lowerSceneFlags();
};

}  // namespace engine
