#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// The game's diagnostic log: info and error lines, written to standard error, to the log
/// file in the data folder (once one is set) and kept for the automation console.
///
/// The file is bounded: a line that comes again and again is written once and then counted;
/// past a size the file is rotated (skyway.log.1, .2, ...); and while the disk is nearly full
/// nothing more is written to it, so the last bytes go to the player's progress.
class Log {
 public:
  struct Limits {
    /// A file rotates once it would pass this size.
    std::uintmax_t fileBytes = 4u << 20;
    /// Rotated files kept besides the current one.
    int keptFiles = 2;
    /// The file waits while the disk has less than this free.
    std::uintmax_t diskReserveBytes = 32u << 20;
    /// The free space is looked at again after this much was written.
    std::uintmax_t spaceCheckBytes = 64u << 10;
  };

  static void info(const std::string& text);
  static void error(const std::string& text);

  /// Appends every later line to this file (created with its folder when missing).
  /// Returns false with a reason when the file cannot be opened.
  static bool openFile(const std::filesystem::path& file, std::string* why = nullptr);
  static void closeFile();
  /// Turns the standard-error copy on or off (tests keep their output quiet).
  static void setEchoToStandardError(bool on);
  static void setLimits(const Limits& limits);
  static Limits limits();
  /// Whether lines are also kept for takeRecent() (on by default; a run with no console to
  /// read them turns it off, so a long session's log costs no memory).
  static void keepRecent(bool on);
  /// The lines written since the previous call, each "info: TEXT" or "error: TEXT".
  static std::vector<std::string> takeRecent();
};

}  // namespace engine
