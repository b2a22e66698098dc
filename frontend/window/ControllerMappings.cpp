/*
 * Filters game controller mapping text and hands the usable lines to SDL.
 * addPlayerControllerMappings picks the files, addControllerMappings reads each one up to a size
 * limit, and controllerMappingLines splits the text and checks each line's shape before SDL parses
 * it. SDL must be initialised first, and a bad line costs only itself, not the rest of its file.
 */
#include "frontend/window/ControllerMappings.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace frontend {
namespace {

/// SDL keeps a mapping in a buffer of this size; a longer line is no mapping.
constexpr std::size_t kMaxLineLength = 1024;

// Also strips the carriage return that Windows line endings leave. The casts matter because
// isspace is undefined for negative char values.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Accepts 32 hexadecimal digits or the literal word "xinput".
bool isGuid(std::string_view field) {
  if (field == "xinput") return true;
  if (field.size() != 32) return false;
  for (char c : field)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

/// A mapping: "GUID,name,field:value,...", and for this platform if it names one.
bool usable(std::string_view line, std::string_view platform) {
  if (line.size() > kMaxLineLength) return false;
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos || !isGuid(line.substr(0, first))) return false;
  const std::size_t second = line.find(',', first + 1);
  // A line with no second comma, or with an empty name, is refused.
  if (second == std::string_view::npos || second == first + 1) return false;
  // Every field after the name is "element:binding".
  std::size_t start = second + 1;
  bool anyField = false;
  while (start < line.size()) {
    std::size_t end = line.find(',', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view field = line.substr(start, end - start);
    // Empty fields are passed over, so a trailing comma does no harm.
    if (!field.empty()) {
      const std::size_t colon = field.find(':');
      if (colon == std::string_view::npos || colon == 0) return false;
      // A line that names no platform is kept on every platform.
      if (field.substr(0, colon) == "platform" && field.substr(colon + 1) != platform) return false;
      anyField = true;
    }
    start = end + 1;
  }
  return anyField;
}

}  // namespace

std::vector<std::string> controllerMappingLines(std::string_view text, std::string_view platform,
                                                std::size_t* ignored) {
  std::vector<std::string> lines;
  std::size_t skipped = 0, start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed(text.substr(start, end - start));
    start = end + 1;
    // Blank and comment lines are not counted as skipped; only lines that usable refuses are.
    if (line.empty() || line.front() == '#') continue;
    if (usable(line, platform))
      lines.emplace_back(line);
    else
      ++skipped;
  }
  if (ignored) *ignored = skipped;
  return lines;
}

bool addControllerMappings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::info("controller mappings: cannot read " + file.string());
    return false;
  }
  std::string text(kMaxMappingFileBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  // Peeking tells a file of exactly the limit, which is complete, from a longer one.
  const bool cut = in.peek() != std::char_traits<char>::eof();
  if (cut) {
    // The last line read may be half a line.
    const std::size_t lastBreak = text.rfind('\n');
    // Cuts back to the last line break; without any break nothing is kept.
    text.resize(lastBreak == std::string::npos ? 0 : lastBreak);
  }
  std::size_t ignored = 0, taken = 0;
  for (const std::string& line : controllerMappingLines(text, SDL_GetPlatform(), &ignored)) {
    // SDL returns 1 for a new mapping, 0 for an updated one and -1 on error, so updates count as
    // taken.
    if (SDL_GameControllerAddMapping(line.c_str()) >= 0)
      ++taken;
    else
      ++ignored;
  }
  engine::Log::info(
      "controller mappings: " + std::to_string(taken) + " from " + file.string() +
      (ignored ? " (" + std::to_string(ignored) + " lines ignored)" : "") +
      (cut ? " (read only its first " + std::to_string(kMaxMappingFileBytes >> 20) + " MiB)" : ""));
  return true;
}

void addPlayerControllerMappings(const std::filesystem::path& dataDir) {
  std::error_code ec;
  if (const char* named = std::getenv("SDL_GAMECONTROLLERCONFIG")) {
    const std::string value = named;
    // A value with a comma is a mapping, which SDL took itself at its start.
    if (!value.empty() && value.find(',') == std::string::npos &&
        std::filesystem::is_regular_file(value, ec))
      addControllerMappings(value);
  }
  // Loaded second, so its line replaces one for the same GUID from the file named in the
  // environment.
  const std::filesystem::path placed = dataDir / "gamecontrollerdb.txt";
  // With an empty folder the path would be relative and pick up a file from the working directory.
  if (!dataDir.empty() && std::filesystem::is_regular_file(placed, ec))
    addControllerMappings(placed);
}

}  // namespace frontend
