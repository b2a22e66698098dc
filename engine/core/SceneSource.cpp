#include "engine/core/SceneSource.h"

#include <fstream>
#include <system_error>

#include "engine/core/SceneIncludes.h"

namespace engine {

bool readWholeFile(const std::filesystem::path& file, const char* what, std::string& text,
                   std::string* why) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) {
    if (why) *why = std::string(what) + " " + file.string() + " is a folder, not a file";
    return false;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    if (why) *why = std::string(what) + " " + file.string() + " is not a plain file";
    return false;
  }
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      if (why) *why = std::string(what) + " " + file.string() + " cannot be read";
      return false;
    }
    // In large blocks: a level file is a few hundred kilobytes, and reading it a character
    // at a time cost as much as parsing it. Reading errors throw from the stream buffer
    // itself (a device, a vanished file).
    text.clear();
    if (auto size = std::filesystem::file_size(file, ec); !ec) text.reserve(size);
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0)
      text.append(block, static_cast<size_t>(in.gcount()));
    if (in.bad()) throw std::runtime_error("read error");
  } catch (const std::exception& e) {
    if (why) *why = std::string(what) + " " + file.string() + " cannot be read: " + e.what();
    return false;
  }
  return true;
}

bool SceneSource::read(const std::filesystem::path& file, std::string* why) {
  origin_ = file.string();
  kept_.clear();
  std::string text;
  if (!readWholeFile(file, "scene file", text, why)) return false;
  std::string reason;
  if (!document_.parse(std::move(text), &reason)) {
    // Also a number too large for any type ("1e999"), which is not a syntax error.
    if (why) *why = origin_ + ": malformed JSON: " + reason;
    return false;
  }
  // Level files and other parts of a big scene live in files of their own beside the
  // scenes folder, in the packaged data folder.
  packagedFolder_ = file.parent_path().parent_path();
  return true;
}

SceneSource SceneSource::fromJson(const nlohmann::json& document, std::string origin) {
  SceneSource source;
  source.document_ = JsonTree::fromJson(document);
  source.origin_ = std::move(origin);
  return source;
}

std::shared_ptr<const JsonTree> SceneSource::included(JsonValue entry) {
  if (!keepIncludes_ || entry.size() != 1 || !entry.find("include").isText())
    return readIncludedFile(entry, *packagedFolder_);
  std::string_view name = entry.find("include").text();
  if (auto it = kept_.find(name); it != kept_.end()) return it->second;
  auto tree = readIncludedFile(entry, *packagedFolder_);
  kept_.emplace(std::string(name), tree);
  return tree;
}

}  // namespace engine
