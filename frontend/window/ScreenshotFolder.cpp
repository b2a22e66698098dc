#include "frontend/window/ScreenshotFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace frontend::screenshot_folder {
namespace {

constexpr const char* kKey = "XDG_PICTURES_DIR";
// A whole second of pictures is more than anyone takes by hand; past it something is wrong.
constexpr int kMostPerSecond = 1000;
// A user-dirs file is a few hundred bytes; a larger one is not read past this.
constexpr std::streamsize kMostRead = 64 * 1024;

/// The value of one `KEY="value"` line, or none when the line is not one the format allows.
std::optional<std::string> quotedValue(const std::string& line, std::size_t from) {
  std::size_t at = from;
  if (at >= line.size() || line[at] != '"') return std::nullopt;
  ++at;
  std::string value;
  bool closed = false;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      closed = true;
      ++at;
      break;
    }
    if (c == '\\') {
      // Inside double quotes the shell drops a backslash only before these.
      if (at + 1 < line.size() &&
          std::string_view("\"\\$`").find(line[at + 1]) != std::string::npos) {
        value += line[++at];
        continue;
      }
      value += c;
      continue;
    }
    // Any other expansion would need a shell to run it; the file's format has none.
    if (c == '`') return std::nullopt;
    if (c == '$') {
      if (value.empty() && line.compare(at, 5, "$HOME") == 0 &&
          (at + 5 == line.size() || line[at + 5] == '/' || line[at + 5] == '"')) {
        value += '\x01';  // the home folder, put in once the line is read whole
        at += 4;
        continue;
      }
      return std::nullopt;
    }
    value += c;
  }
  if (!closed) return std::nullopt;
  for (; at < line.size(); ++at)
    if (line[at] != ' ' && line[at] != '\t' && line[at] != '\r') return std::nullopt;
  return value;
}

bool isFolder(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

std::optional<fs::path> picturesFromUserDirs(const std::string& text, const fs::path& home) {
  std::optional<fs::path> found;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] == '#') continue;
    if (line.compare(at, std::char_traits<char>::length(kKey), kKey) != 0) continue;
    at += std::char_traits<char>::length(kKey);
    if (at >= line.size() || line[at] != '=') continue;
    std::optional<std::string> value = quotedValue(line, at + 1);
    if (!value) continue;  // a line the format does not allow is skipped, as garbage
    fs::path path;
    if (!value->empty() && (*value)[0] == '\x01') {
      if (home.empty()) continue;
      path = home.string() + value->substr(1);
    } else {
      path = *value;
    }
    if (!path.is_absolute()) continue;
    // A later line wins, as it would when the file is sourced.
    found = path.lexically_normal();
  }
  if (!found) return std::nullopt;
  // "$HOME/" is how the desktop's tools write a folder the user turned off.
  fs::path bare = *found;
  if (bare.has_filename() == false) bare = bare.parent_path();
  fs::path homeBare = home.lexically_normal();
  if (!homeBare.has_filename()) homeBare = homeBare.parent_path();
  if (!home.empty() && bare == homeBare) return std::nullopt;
  return bare;
}

fs::path choose(const Places& places) {
  fs::path config = places.configHome;
  if (config.empty() || !config.is_absolute())
    config = places.home.empty() ? fs::path() : places.home / ".config";
  if (!config.empty()) {
    std::ifstream file(config / "user-dirs.dirs", std::ios::binary);
    if (file) {
      std::string text(static_cast<std::size_t>(kMostRead), '\0');
      file.read(text.data(), kMostRead);
      text.resize(static_cast<std::size_t>(file.gcount()));
      if (std::optional<fs::path> pictures = picturesFromUserDirs(text, places.home);
          pictures && isFolder(*pictures))
        return *pictures;
    }
  }
  if (!places.home.empty() && isFolder(places.home / "Pictures")) return places.home / "Pictures";
  return places.dataDir / "screenshots";
}

Places placesFromEnvironment(const fs::path& dataDir) {
  Places places;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    places.configHome = config;
  if (const char* home = std::getenv("HOME"); home && *home) places.home = home;
  places.dataDir = dataDir;
  return places;
}

std::string fileName(std::chrono::system_clock::time_point when, int counter) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  std::string name = std::string("skyway-") + stamp;
  if (counter > 1) name += "-" + std::to_string(counter);
  return name + ".png";
}

fs::path freshFile(const fs::path& folder, std::chrono::system_clock::time_point when,
                   std::string* why) {
  for (int counter = 1; counter <= kMostPerSecond; ++counter) {
    fs::path file = folder / fileName(when, counter);
    // Made here, empty, so that nothing of the player's (nor a second picture of this
    // second) is ever written over: the picture then goes into the file made for it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return file;
    }
    if (errno != EEXIST) {
      if (why) *why = "cannot write in " + folder.string() + ": " + std::strerror(errno);
      return {};
    }
  }
  if (why) *why = "every name for this second is taken in " + folder.string();
  return {};
}

Saved save(const Places& places, std::chrono::system_clock::time_point when,
           const std::function<bool(const fs::path&, std::string* why)>& write) {
  Saved saved;
  const fs::path folder = choose(places);
  std::error_code ec;
  // Only the game's own folder is made; a pictures folder is the desktop's to make.
  if (folder.parent_path() == places.dataDir) fs::create_directories(folder, ec);
  std::string why;
  const fs::path file = freshFile(folder, when, &why);
  if (!file.empty() && write(file, &why)) {
    saved.ok = true;
    saved.file = file;
    saved.message = "Screenshot saved to " + file.string();
    return saved;
  }
  // Nothing half written stays behind, nor the empty file made for the picture.
  if (!file.empty()) fs::remove(file, ec);
  saved.message = "Screenshot not saved: " + (why.empty() ? std::string("cannot write it") : why);
  return saved;
}

}  // namespace frontend::screenshot_folder
