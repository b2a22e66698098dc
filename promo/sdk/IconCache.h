#pragma once

#include <filesystem>
#include <string>

/// The cross-promotion icon cache: one file per promoted app in the persistent data
/// folder, holding the downloaded bytes exactly as served. A file is written only when
/// none of that name exists and is never refreshed or removed.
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
/// Writes the bytes when no file of that name exists yet (whole, through a temporary
/// file, so a reader never sees half a picture); false when nothing was written.
bool writeIfAbsent(const std::string& packageId, const std::string& bytes);

}  // namespace iconcache
