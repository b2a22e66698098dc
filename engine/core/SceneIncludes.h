#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

/// Replaces every `{"include": "levels/Ramps01.json"}` entry of the document's object and
/// child lists with the objects of that file, so a big scene can keep its parts (one file
/// per level) apart. Paths are relative to `packagedFolder`; an absolute path, a ".." step
/// or a path that is not a readable file is an error, and so is an include inside an
/// included file. Each included root object carries "$from" with its file's path, so load
/// errors name it. False, with a reason naming the place, on any error.
bool expandSceneIncludes(nlohmann::json& document, const std::filesystem::path& packagedFolder,
                         std::string* why);

/// Whether the document names any include (cheap; the common scene has none).
bool hasSceneIncludes(const nlohmann::json& document);

}  // namespace engine
