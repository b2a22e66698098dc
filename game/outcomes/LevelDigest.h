#pragma once

#include <filesystem>
#include <string>

/// The fingerprint of what a level's drive is made of: the bytes of its level file as the
/// game loads it and its row in the mode's table (finish, boundary, sky). A ghost or a
/// replay recorded on one version of a level is shown only on the same version.
namespace level_digest {

/// The lowercase hex SHA-256 of level `level` (from 0, as stored in "level_number") of mode
/// `mode` (0 Ramps .. 4 Multi), read from the packaged data folder; "" when the game has no
/// such level or its file cannot be read.
std::string levelDigest(int mode, int level);

/// The same, with the level files read from `packaged` (the folder holding `levels/`).
std::string levelDigest(int mode, int level, const std::filesystem::path& packaged);

}  // namespace level_digest
