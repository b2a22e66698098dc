#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/JsonTree.h"

namespace engine {

/// The whole text of a file; false with a reason naming it when it is missing, a folder, not
/// a plain file (a pipe could block the frame or never end) or unreadable. `what` says what
/// the file is ("scene file", "build list").
bool readWholeFile(const std::filesystem::path& file, const char* what, std::string& text,
                   std::string* why);

/// A scene file read and parsed, ready to be built into a world, and the level files it
/// includes. An ordinary load parses each included file when the build reaches it and lets
/// it go once its objects stand; a scene built again and again (every drive of the level
/// tool) keeps them parsed instead.
class SceneSource {
 public:
  /// Reads and parses a scene file. Its includes are read from the packaged data folder
  /// beside the scenes folder. False with a reason naming the file.
  bool read(const std::filesystem::path& file, std::string* why);
  /// A document the JSON library parsed; such a scene may not include files.
  static SceneSource fromJson(const nlohmann::json& document, std::string origin);

  /// Keeps each included file parsed once it was first read, for the next builds.
  void keepIncludedFiles() { keepIncludes_ = true; }

  const JsonTree& document() const { return document_; }
  /// Names the scene in messages: its file, or what was given.
  const std::string& origin() const { return origin_; }
  /// Whether includes can be read (the scene came from its file).
  bool canInclude() const { return packagedFolder_.has_value(); }
  /// The parsed file an include entry names, with the checks of readIncludedFile (which
  /// throws); kept from an earlier build when included files are kept.
  std::shared_ptr<const JsonTree> included(JsonValue entry);

 private:
  JsonTree document_;
  std::string origin_;
  std::optional<std::filesystem::path> packagedFolder_;
  bool keepIncludes_ = false;
  std::map<std::string, std::shared_ptr<const JsonTree>, std::less<>> kept_;
};

}  // namespace engine
