#pragma once

#include <optional>

#include "engine/math/Vector3.h"

namespace level_tables {

/// One level of a mode as the gameplay set-up applies it. A part left as `kept` stays as
/// the scene placed it.
struct LevelRow {
  /// Index of the level object in the mode's level list (two levels replay another's).
  int entry = 0;
  /// Where the finish object goes, world units; none keeps the scene's placement.
  std::optional<engine::Vector3> finish;
  /// The finish object's yaw, degrees (a whole rotation, no pitch or roll); used with `finish`.
  float finishYaw = 0;
  /// Where the boundary object goes, world units; none keeps the scene's placement.
  std::optional<engine::Vector3> boundary;
  /// The sky material's entry in the controller's sky list, or `kKeepSky`.
  int sky = -1;
};

/// A row part the set-up leaves as the scene has it.
inline constexpr std::nullopt_t kept = std::nullopt;
/// The sky stays as the scene has it.
inline constexpr int kKeepSky = -1;

/// A world position in a row, world units.
constexpr std::optional<engine::Vector3> place(float x, float y, float z) {
  return engine::Vector3{x, y, z};
}

}  // namespace level_tables
