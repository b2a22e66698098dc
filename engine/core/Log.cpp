/*
 * Turns each message into a "level: text" line and sends it to standard error, an open file and an
 * in-memory list that a caller drains. All of this goes through write() and one shared state
 * object. Only the file copy carries a timestamp, in UTC.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

namespace engine {
namespace {

struct LogState {
  std::ofstream file;
  bool echo = true;
  std::vector<std::string> recent;
};

// Built on first use, so logging from another file's static initializer works.
LogState& state() {
  static LogState s;
  return s;
}

std::string timestamp() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

void write(const char* level, const std::string& text) {
  LogState& s = state();
  std::string line = std::string(level) + ": " + text;
  if (s.echo) std::cerr << line << '\n';
  if (s.file.is_open()) {
    s.file << timestamp() << ' ' << line << '\n';
    // Flushed per line, so the last messages before a crash have left the stream's buffer.
    s.file.flush();
  }
  // Bounded so a headless run without console reads cannot grow without limit.
  if (s.recent.size() > 100000) s.recent.erase(s.recent.begin(), s.recent.begin() + 50000);
  s.recent.push_back(std::move(line));
}

}  // namespace

void Log::info(const std::string& text) {
  write("info", text);
}
void Log::error(const std::string& text) {
  write("error", text);
}

bool Log::openFile(const std::filesystem::path& file, std::string* why) {
  LogState& s = state();
  // Opening a stream that is already open fails, so the old file is closed first.
  if (s.file.is_open()) s.file.close();
  // A folder that cannot be made is not reported here; the open below fails instead.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  s.file.open(file, std::ios::app);
  if (!s.file.is_open()) {
    if (why) *why = "cannot open log file " + file.string();
    return false;
  }
  return true;
}

void Log::closeFile() {
  state().file.close();
}
void Log::setEchoToStandardError(bool on) {
  state().echo = on;
}

std::vector<std::string> Log::takeRecent() {
  std::vector<std::string> out;
  out.swap(state().recent);
  return out;
}

}  // namespace engine
