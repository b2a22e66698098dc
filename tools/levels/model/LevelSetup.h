#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/levels/model/Geometry.h"

namespace levels {

/// Where the gameplay scene puts the shared finish and boundary before a level moves them,
/// and the level lists of its controller, read from the scene file.
struct SceneFacts {
  Vec3 finish;
  double finishYaw = 0;
  Vec3 boundary;
  Vec3 boundarySize;
  /// The controller's level lists, one per mode: the object paths in list order.
  std::vector<std::vector<std::string>> lists;
  /// The car models of the showroom: the controller's CarModle list.
  int models = 0;
};

/// Reads the facts from a gameplay scene file; false with the reason when it cannot.
bool readSceneFacts(const std::filesystem::path& scene, SceneFacts& out, std::string* why);

/// One row of a mode's table that switches a level object on.
struct RowUse {
  int row = 0;  // the level number within the mode
  Vec3 finish;
  double finishYaw = 0;
  Vec3 boundary;  // the fail volume's centre while the row plays
};

/// What one level object has to meet: the mode and entry, and every row that plays it
/// (none for an entry no row names: it ends on the scene's own finish).
struct LevelTarget {
  int mode = 0;
  int entry = 0;
  std::string name;
  Vec3 finish;  // where the road must pass, the first row's (or the scene's) finish
  double finishYaw = 0;
  std::vector<RowUse> rows;
  Vec3 boundarySize;
  /// The highest top of the fail volumes of its rows, y.
  double floor = 0;
};

/// Every level object's target, from the gameplay controller's tables and the scene.
std::vector<LevelTarget> levelTargets(const SceneFacts& scene);

/// A mode's levels: the rows of its table in the gameplay controller, one per level.
int levelCount(int mode);

/// The table rows of a mode as (entry, row index) pairs, for the list checks.
std::vector<int> tableEntries(int mode);

}  // namespace levels
