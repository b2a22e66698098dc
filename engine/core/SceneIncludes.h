#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/JsonTree.h"

namespace engine {

/// Whether an entry of an object or child list is an include: `{"include":
/// "levels/Ramps01.json"}`, whose file's objects take the entry's place, so a big scene can
/// keep its parts (one file per level) apart.
bool isSceneInclude(JsonValue entry);

/// Checks an include entry's own form: nothing beside "include", a text naming a path inside
/// the packaged folder (never absolute, no ".." step). std::runtime_error with the reason.
/// A scene whose entry is malformed is at fault itself; a file it names that cannot be
/// read is the included file's fault.
void checkIncludeEntry(JsonValue entry);

/// Reads and parses the file an include entry names; its root holds the "objects" list.
/// Paths are relative to `packagedFolder`; an absolute path, a ".." step, a path that is
/// not a readable file, anything beside "include" in the entry, a file without an
/// "objects" list and an include inside the included file are errors: std::runtime_error
/// with the reason (without the place).
std::shared_ptr<const JsonTree> readIncludedFile(JsonValue entry,
                                                 const std::filesystem::path& packagedFolder);

}  // namespace engine
