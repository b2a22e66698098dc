#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/outcomes/GhostTrace.h"

/// The kept ghosts in the data folder's `ghosts/`, one file a level.
namespace ghost_files {

/// `ghosts/<mode>_<level>.ghost` under `dataFolder`.
std::filesystem::path pathOf(const std::filesystem::path& dataFolder, int mode, int level);

/// The kept trace of a level, or none: no file, or one that is not a whole trace of this
/// level (damaged, truncated, of another version or of another level), which is logged
/// once with its reason and otherwise left alone; a later best drive replaces it.
std::optional<GhostTrace> load(const std::filesystem::path& dataFolder, int mode, int level);

/// Writes the trace as its level's file, all or nothing: into a file beside it first, then
/// renamed over the old one, so a crash or a full disk never leaves half a ghost. False,
/// with a log line, when it cannot be written.
bool save(const std::filesystem::path& dataFolder, const GhostTrace& trace);

}  // namespace ghost_files
