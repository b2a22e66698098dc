#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// The game's diagnostic log: info and error lines, written to standard error, to the log
/// file in the data folder (once one is set) and kept for the automation console.
class Log {
 public:
  static void info(const std::string& text);
  static void error(const std::string& text);

  /// Appends every later line to this file (created with its folder when missing).
  /// Returns false with a reason when the file cannot be opened.
  static bool openFile(const std::filesystem::path& file, std::string* why = nullptr);
  static void closeFile();
  /// Turns the standard-error copy on or off (tests keep their output quiet).
  static void setEchoToStandardError(bool on);
  /// The lines written since the previous call, each "info: TEXT" or "error: TEXT".
  static std::vector<std::string> takeRecent();
};

}  // namespace engine
