/*
 * Recognises include entries in scene object lists and turns one into a parsed tree. Reading goes
 * from the entry's form to the file under the packaged folder, then its text and the parsed shape,
 * each step relying on the one before. No state is kept between calls. The scene loader also runs
 * the entry check by itself, since a bad entry fails the whole scene while a file that cannot be
 * built is only left out.
 */
#include "engine/core/SceneIncludes.h"

#include <stdexcept>
#include <string>

#include "engine/core/SceneLoader.h"
#include "engine/core/SceneSource.h"

namespace engine {

namespace {

// Included level files are a few hundred kilobytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxIncludeBytes = 64u << 20;

// Walks no deeper than the loader builds: a deeper file is refused there anyway, and a
// hostile one must not run the stack out here first.
bool listHasIncludes(JsonValue list, int depth = 0) {
  // A "children" that is no list counts as include-free here; buildObject reports it later.
  if (!list.isList() || depth > kMaxSceneDepth) return false;
  for (JsonValue node : list) {
    if (isSceneInclude(node)) return true;
    if (JsonValue children = node.find("children");
        children && listHasIncludes(children, depth + 1))
      return true;
  }
  return false;
}

std::filesystem::path checkedPath(JsonValue value, const std::filesystem::path& folder) {
  std::filesystem::path file = folder / std::filesystem::path(value.text());
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw std::runtime_error("included file " + file.string() + " is missing or not a file");
  // On error file_size yields the largest uintmax_t, so a failed size query is refused too.
  if (std::filesystem::file_size(file, ec) > kMaxIncludeBytes)
    throw std::runtime_error("included file " + file.string() + " is too large");
  return file;
}

}  // namespace

bool isSceneInclude(JsonValue entry) {
  // The value's type is left to checkIncludeEntry: {"include": 5} still counts as an include.
  return entry.isObject() && entry.find("include");
}

void checkIncludeEntry(JsonValue entry) {
  if (entry.size() != 1) throw std::runtime_error("an include holds nothing else");
  JsonValue value = entry.find("include");
  if (!value.isText()) throw std::runtime_error("\"include\" must be a text");
  std::filesystem::path rel(value.text());
  // Joining an absolute path would discard the folder. On Windows "C:a.json" is relative yet names
  // a drive, hence the root name test.
  if (rel.empty() || rel.is_absolute() || rel.has_root_name())
    throw std::runtime_error("\"include\" must be a path inside the packaged folder");
  // Compares whole path parts: "a/../b.json" is refused, "a..b.json" passes.
  for (const auto& part : rel)
    if (part == "..") throw std::runtime_error("\"include\" may not step out with \"..\"");
}

std::shared_ptr<const JsonTree> readIncludedFile(JsonValue entry,
                                                 const std::filesystem::path& packagedFolder) {
  checkIncludeEntry(entry);
  JsonValue include = entry.find("include");
  std::filesystem::path file = checkedPath(include, packagedFolder);
  std::string name(include.text());
  std::string text, why;
  if (!readWholeFile(file, "included file", text, &why)) throw std::runtime_error(why);
  auto tree = std::make_shared<JsonTree>();
  if (!tree->parse(std::move(text), &why))
    throw std::runtime_error(name + ": malformed JSON: " + why);
  JsonValue objects = tree->root().find("objects");
  if (!objects.isList()) throw std::runtime_error(name + ": the file needs an \"objects\" list");
  // Must come before anything is built: buildList follows includes among children, so a file
  // naming itself there would be opened again from within.
  if (listHasIncludes(objects)) throw std::runtime_error(name + ": includes may not nest");
  return tree;
}

}  // namespace engine
