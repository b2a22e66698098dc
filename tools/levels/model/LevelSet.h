#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/levels/model/LevelChecks.h"
#include "tools/levels/model/LevelDescription.h"
#include "tools/levels/model/LevelSetup.h"
#include "tools/levels/model/TrackLayout.h"

namespace levels {

/// One level read from its description and laid out.
struct LoadedLevel {
  LevelTarget target;
  std::filesystem::path source;  // its description file
  LevelDescription description;
  TrackLayout track;
  /// Faults reading the description (each with its line); the track is empty when any.
  std::vector<ParseError> parseErrors;
  bool readable = true;
  /// Why it could not be read.
  std::string unreadableWhy;
};

/// Reads a description file whole, when it is a plain file of at most kMaxDescriptionBytes;
/// false with the reason otherwise.
bool readDescriptionFile(const std::filesystem::path& file, std::string& text, std::string* why);

/// The game's levels under a source tree: the scene's facts and each level laid out.
struct LevelSet {
  std::filesystem::path root;
  SceneFacts scene;
  std::vector<LoadedLevel> levels;
};

/// The game's assets under `root`: its assets/ folder in a source tree, `root` itself when it
/// is an installed data folder (share/skyway holds scenes/ and levels/ directly).
std::filesystem::path assetsFolder(const std::filesystem::path& root);
/// The description folder and the level files' folder under a source tree or data folder.
std::filesystem::path descriptionFolder(const std::filesystem::path& root);
std::filesystem::path levelFileFolder(const std::filesystem::path& root);

/// Whether a level is asked for: no names asks for all; a name is a level ("Ramps01") or a
/// mode ("Ramps").
bool selected(const std::vector<std::string>& names, const LevelTarget& target);

/// Reads the scene and the descriptions of the selected levels; false with the reason when
/// the scene cannot be read or a name matches no level.
bool loadLevels(const std::filesystem::path& root, const std::vector<std::string>& names,
                LevelSet& out, std::string* why);

/// Lays out one description for a target (the parse errors go to `errors`).
LoadedLevel loadLevel(const LevelTarget& target, const std::string& text);

}  // namespace levels
