#pragma once

#include <filesystem>
#include <string>

/// The cross-promotion icon cache: one file per promoted app in the persistent data
/// folder, holding the downloaded bytes exactly as served. A file is written only when
/// none of that name exists, and only bytes that decode as a picture of at most
/// "iconMaxSide" pixels a side. All icons together stay within "iconCacheBytes": the ones
/// written longest ago go first to make room. The data folder's own PNG files are the
/// cache's; nothing else of the game is kept there as a PNG.
///
/// A package id comes from a downloaded configuration, so it is never trusted as a file
/// name: anything but letters, digits, '.', '_' and '-' becomes '_', a leading '.' too,
/// so every cache file stays directly inside the data folder.
namespace iconcache {

/// The package id as a safe file stem.
std::string safeName(const std::string& packageId);
/// Persistent data folder + "/" + safe package id + ".png".
std::filesystem::path fileOf(const std::string& packageId);
bool has(const std::string& packageId);
/// The cached bytes; false when there is no readable file.
bool read(const std::string& packageId, std::string* bytes);
/// Drops the cached file.
void remove(const std::string& packageId);
/// Whether downloaded bytes may become an icon: a picture within the icon limits (with
/// the reason when not).
bool acceptable(const std::string& bytes, std::string* why);
/// The largest side of an icon kept or shown, pixels.
int maxSide();
/// Writes the bytes when no file of that name exists yet, making room within the budget (whole,
/// through a temporary file, so a reader never sees half a picture); false when nothing was
/// written.
bool writeIfAbsent(const std::string& packageId, const std::string& bytes);

}  // namespace iconcache
