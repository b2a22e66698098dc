#include "engine/core/Log.h"

#include <sys/statvfs.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

namespace engine {
namespace {

struct LogState {
  std::ofstream file;
  std::filesystem::path path;
  std::uintmax_t fileBytes = 0;
  bool echo = true;
  bool keepRecent = true;
  std::vector<std::string> recent;
  // The line last written out and how often it came again since: a line repeated frame
  // after frame is written once, then counted.
  std::string last;
  std::uint64_t repeats = 0;
  // The disk's free space is looked at every so many bytes, not at every line.
  std::uintmax_t bytesSinceSpaceCheck = 0;
  bool spaceLow = false;
  Log::Limits limits;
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

std::filesystem::path numbered(const std::filesystem::path& file, int n) {
  std::filesystem::path p = file;
  p += "." + std::to_string(n);
  return p;
}

/// skyway.log becomes skyway.log.1, .1 becomes .2 and so on; the oldest goes.
void rotate(LogState& s) {
  s.file.close();
  std::error_code ec;
  std::filesystem::remove(numbered(s.path, s.limits.keptFiles), ec);
  for (int n = s.limits.keptFiles - 1; n >= 1; --n)
    std::filesystem::rename(numbered(s.path, n), numbered(s.path, n + 1), ec);
  if (s.limits.keptFiles > 0)
    std::filesystem::rename(s.path, numbered(s.path, 1), ec);
  else
    std::filesystem::remove(s.path, ec);
  s.file.open(s.path, std::ios::trunc);
  s.fileBytes = 0;
}

/// Whether the disk has room beyond what the player's progress may need.
bool roomOnDisk(LogState& s, std::size_t incoming) {
  s.bytesSinceSpaceCheck += incoming;
  if (s.bytesSinceSpaceCheck < s.limits.spaceCheckBytes && !s.spaceLow) return true;
  s.bytesSinceSpaceCheck = 0;
  struct statvfs fs {};
  if (statvfs(s.path.parent_path().empty() ? "." : s.path.parent_path().c_str(), &fs) != 0)
    return true;  // nothing known: write on
  std::uintmax_t free = static_cast<std::uintmax_t>(fs.f_bavail) * fs.f_frsize;
  bool low = free < s.limits.diskReserveBytes;
  if (low && !s.spaceLow && s.file.is_open()) {
    std::string note = timestamp() + " error: the disk is nearly full: the log waits until " +
                       "there is room again, so progress can still be saved\n";
    s.file << note;
    s.file.flush();
  }
  s.spaceLow = low;
  return !low;
}

void toFile(LogState& s, const std::string& line) {
  if (!s.file.is_open()) return;
  std::string stamped = timestamp() + ' ' + line + '\n';
  if (!roomOnDisk(s, stamped.size())) return;
  if (s.fileBytes + stamped.size() > s.limits.fileBytes) rotate(s);
  s.file << stamped;
  s.file.flush();
  s.fileBytes += stamped.size();
}

void writeOut(LogState& s, const std::string& line) {
  if (s.echo) std::cerr << line << '\n';
  toFile(s, line);
}

/// Says how often the last line came again, once something else comes.
void flushRepeats(LogState& s) {
  if (s.repeats == 0) return;
  writeOut(s, "info: (the line above came " + std::to_string(s.repeats) + " more time" +
                  (s.repeats == 1 ? "" : "s") + ")");
  s.repeats = 0;
}

void write(const char* level, const std::string& text) {
  LogState& s = state();
  std::string line = std::string(level) + ": " + text;
  if (line == s.last) {
    ++s.repeats;
  } else {
    flushRepeats(s);
    writeOut(s, line);
    s.last = line;
  }
  // Bounded so a headless run without console reads cannot grow without limit. The
  // console sees every line, repeated or not.
  if (!s.keepRecent) return;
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
  closeFile();
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  s.path = file;
  s.file.open(file, std::ios::app);
  if (!s.file.is_open()) {
    if (why) *why = "cannot open log file " + file.string();
    return false;
  }
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  s.fileBytes = ec ? 0 : size;
  s.spaceLow = false;
  s.bytesSinceSpaceCheck = s.limits.spaceCheckBytes;  // look at the disk at the first line
  if (s.fileBytes >= s.limits.fileBytes) rotate(s);
  return true;
}

void Log::closeFile() {
  LogState& s = state();
  flushRepeats(s);
  s.last.clear();
  s.file.close();
}

void Log::setEchoToStandardError(bool on) {
  state().echo = on;
}

void Log::keepRecent(bool on) {
  state().keepRecent = on;
  if (!on) state().recent.clear();
}

void Log::setLimits(const Limits& limits) {
  state().limits = limits;
}

Log::Limits Log::limits() {
  return state().limits;
}

std::vector<std::string> Log::takeRecent() {
  std::vector<std::string> out;
  out.swap(state().recent);
  return out;
}

}  // namespace engine
