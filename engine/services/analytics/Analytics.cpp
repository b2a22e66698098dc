#include "engine/services/analytics/Analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/services/Application.h"

namespace engine {
namespace {

constexpr size_t kMaxRecent = 100000;
// The events file rotates past this size into one old file, so years of play stay small.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

std::vector<std::string>& recent() {
  static std::vector<std::string> events;
  return events;
}

bool& keepingRecent() {
  static bool keep = true;
  return keep;
}

// "2024-05-01T09:30:12.345Z": sortable and unambiguous whatever the desktop's time zone.
std::string utcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis.count()));
  std::string text = stamp;
  text += fraction;
  return text;
}

void appendToFile(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::path file = folder / "analytics-events.log";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (std::filesystem::file_size(file, ec) > kMaxFileBytes && !ec) {
    std::filesystem::path old = file;
    old += ".1";
    std::filesystem::rename(file, old, ec);
  }
  std::ofstream out(file, std::ios::app);
  // A tab separates the time from the name because event names may hold spaces.
  if (out) out << utcNow() << '\t' << name << '\n';
  if (!out) throw std::runtime_error("cannot write the analytics events file " + file.string());
}

}  // namespace

void Analytics::logEvent(const std::string& name) {
  // Bounded like the log's list, so a long run without console reads cannot grow it forever.
  if (keepingRecent()) {
    auto& events = recent();
    if (events.size() >= kMaxRecent) events.erase(events.begin(), events.begin() + kMaxRecent / 2);
    events.push_back(name);
  }
  const std::filesystem::path& folder = Application::persistentDataPath();
  if (!folder.empty()) appendToFile(folder, name);
}

void Analytics::keepRecentEvents(bool on) {
  keepingRecent() = on;
  if (!on) recent().clear();
}

std::vector<std::string> Analytics::takeRecentEvents() {
  std::vector<std::string> taken;
  taken.swap(recent());
  return taken;
}

}  // namespace engine
