#pragma once

#include <cstddef>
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

/// Whether an entry of an object or child list is an include.
bool isSceneInclude(const nlohmann::json& entry);

/// The root objects of the file an include entry names, each carrying "$from".
struct IncludedObjects {
  nlohmann::json objects;
  /// A digest of the file's text, to tell whether a second read saw the same file.
  std::size_t digest = 0;
};

/// Reads the file an include entry names, with the checks of expandSceneIncludes; throws
/// std::runtime_error with the reason (without the place) on any of them.
IncludedObjects readIncludedObjects(const nlohmann::json& entry,
                                    const std::filesystem::path& packagedFolder);

}  // namespace engine
