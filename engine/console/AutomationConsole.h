#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

namespace engine {

class ScriptLine;
class World;

/// Drives a world from a script, one command a line, as testers, level designers and the
/// end-to-end tests do. Time advances only through the frame commands. Every command
/// prints only its own answer (or one "error: WHY" line) on `out`.
///
/// Every answer is one output line: a line feed inside it (a text field holding "a\nb")
/// is printed as the two characters `\n`, a carriage return as `\r`, so no value can
/// forge lines of its own. A progress write that fails while a command runs is one more
/// "error:" line after it.
class AutomationConsole {
 public:
  /// Longest script line, in bytes. A longer one (a file without line ends, such as
  /// /dev/zero) is an error and ends the script: nothing after it can be trusted.
  static constexpr size_t kMaxLineBytes = 64 * 1024;
  /// Frame rates `fps` accepts, frames per real second.
  static constexpr double kMinFps = 1;
  static constexpr double kMaxFps = 10000;
  /// Longest stretch of real time `run` and `until` accept: a day, in seconds.
  static constexpr double kMaxRunSeconds = 86400;
  /// Largest time scale `timescale` accepts: game time runs at most this many times as fast
  /// as real time, so the fixed steps of one frame stay few.
  static constexpr double kMaxTimeScale = 100;
  /// Largest coordinate `place` accepts, metres from the origin.
  static constexpr double kMaxPlaceCoordinate = 1e6;

  AutomationConsole(World& world, std::ostream& out);

  /// Runs every line of the script until its end, `quit`, or the game asking to quit, then
  /// saves the progress writes the store still holds back (a failure is an error line).
  void run(std::istream& script);
  /// Runs one line; blank lines and `#` comments do nothing.
  void execute(const std::string& line);

  /// `quit` was read or the game asked to end.
  bool finished() const;
  /// Number of "error:" lines printed so far.
  int errorCount() const { return errors_; }
  /// 0 when no error line was printed, 1 otherwise.
  int exitStatus() const { return errors_ ? 1 : 0; }
  /// Frames per second of the frame commands.
  double framesPerSecond() const { return fps_; }

 private:
  using Handler = std::function<void(ScriptLine&)>;
  void registerCommands();
  void registerFrameCommands();
  void registerObjectCommands();
  void registerServiceCommands();
  void registerLayoutCommands();
  void print(const std::string& line);
  /// Counts and prints one "error: WHY" line.
  void fail(const std::string& why);
  /// The store's failed writes since the last check, as one error line.
  void reportStoreFailures();
  /// Runs up to `count` frames of 1/fps real seconds each, stopping when the game quits;
  /// returns the number run.
  long long runFrames(long long count);
  /// The frames run since the last `frame-times` and the longest of them (wall and the
  /// process's CPU in that frame, seconds): what a script measures a fault's cost by.
  struct FrameTimeSince {
    long long frames = 0;
    double longestWall = 0, longestCpu = 0;
  };
  /// Frames that `seconds` of real time take: ceil(seconds x fps).
  long long framesFor(double seconds) const;

  World& world_;
  std::ostream& out_;
  std::map<std::string, Handler> commands_;
  double fps_ = 60;
  FrameTimeSince frameTimes_;
  int errors_ = 0;
  bool quit_ = false;
};

}  // namespace engine
