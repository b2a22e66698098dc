/*
 * Swaps include entries in a parsed scene for the objects of the files they name.
 * expandSceneIncludes walks the object and child lists recursively and rebuilds each one, while
 * readIncludedObjects serves a single entry and can be called on its own. Both go through
 * checkedPath, which vets the path and file, and then readObjects, which parses the text and tags
 * the roots. The helpers report failure by throwing; expandList puts the place in front, and
 * expandSceneIncludes turns that into false and a reason.
 */
#include "engine/core/SceneIncludes.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "engine/core/SceneLoader.h"

namespace engine {

namespace {

using nlohmann::json;

// Included level files are a few hundred kilobytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxIncludeBytes = 64u << 20;

// Extra keys beside "include" still count here, so such an entry reaches readIncludedObjects and
// is refused there instead of passing as a plain object.
bool isInclude(const json& node) {
  return node.is_object() && node.contains("include");
}

// Walks no deeper than the loader builds: a deeper file is refused there anyway, and a
// hostile one must not run the stack out here first.
bool listHasIncludes(const json& list, int depth = 0) {
  if (!list.is_array() || depth > kMaxSceneDepth) return false;
  for (const json& node : list) {
    if (isInclude(node)) return true;
    if (node.is_object() && node.contains("children") &&
        listHasIncludes(node["children"], depth + 1))
      return true;
  }
  return false;
}

std::filesystem::path checkedPath(const json& value, const std::filesystem::path& folder) {
  if (!value.is_string()) throw std::runtime_error("\"include\" must be a text");
  std::filesystem::path rel(value.get<std::string>());
  if (rel.empty() || rel.is_absolute() || rel.has_root_name())
    throw std::runtime_error("\"include\" must be a path inside the packaged folder");
  // Compared part by part: "levels/../x.json" is refused, while a name such as "a..b.json" passes.
  for (const auto& part : rel)
    if (part == "..") throw std::runtime_error("\"include\" may not step out with \"..\"");
  std::filesystem::path file = folder / rel;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw std::runtime_error("included file " + file.string() + " is missing or not a file");
  // When the size cannot be read, file_size returns the largest uintmax_t, so that failure ends
  // here too.
  if (std::filesystem::file_size(file, ec) > kMaxIncludeBytes)
    throw std::runtime_error("included file " + file.string() + " is too large");
  return file;
}

IncludedObjects readObjects(const std::filesystem::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("included file " + file.string() + " cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Taken from the raw text, so a change of spacing alone alters it. std::hash values are
  // comparable only within one run of the program.
  std::size_t digest = std::hash<std::string_view>{}(text);
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) throw std::runtime_error(name + ": malformed JSON");
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw std::runtime_error(name + ": the file needs an \"objects\" list");
  json& objects = doc["objects"];
  if (listHasIncludes(objects)) throw std::runtime_error(name + ": includes may not nest");
  for (json& o : objects)
    if (o.is_object()) o["$from"] = name;
  return {std::move(objects), digest};
}

void expandList(json& list, const std::filesystem::path& folder, const std::string& where,
                int depth = 0) {
  if (!list.is_array() || depth > kMaxSceneDepth) return;
  json out = json::array();
  // Here i counts entries of the list as written, not of the result: in [A, include of X and Y, B]
  // the output is A, X, Y, B, but an error under B still says "[2]".
  for (size_t i = 0; i < list.size(); ++i) {
    json& node = list[i];
    std::string here = where + "[" + std::to_string(i) + "]";
    if (isInclude(node)) {
      try {
        for (json& o : readIncludedObjects(node, folder).objects) out.push_back(std::move(o));
      } catch (const std::exception& e) {
        throw std::runtime_error(here + ": " + e.what());
      }
      continue;
    }
    if (node.is_object() && node.contains("children"))
      expandList(node["children"], folder, here + " > children", depth + 1);
    out.push_back(std::move(node));
  }
  list = std::move(out);
}

}  // namespace

bool isSceneInclude(const json& entry) {
  return isInclude(entry);
}

IncludedObjects readIncludedObjects(const json& entry,
                                    const std::filesystem::path& packagedFolder) {
  if (entry.size() != 1) throw std::runtime_error("an include holds nothing else");
  std::filesystem::path file = checkedPath(entry["include"], packagedFolder);
  return readObjects(file, entry["include"].get<std::string>());
}

bool expandSceneIncludes(json& document, const std::filesystem::path& packagedFolder,
                         std::string* why) {
  try {
    // A document without "objects" passes unchanged. Lists are rewritten in place with no copy
    // kept, so after a failure the document may be partly moved out.
    if (document.is_object() && document.contains("objects"))
      expandList(document["objects"], packagedFolder, "objects");
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return false;
  }
  return true;
}

}  // namespace engine
