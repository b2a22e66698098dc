#pragma once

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
class AutomationConsole {
 public:
  AutomationConsole(World& world, std::ostream& out);

  /// Runs every line of the script until its end, `quit`, or the game asking to quit.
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
  void print(const std::string& line);
  /// Runs up to `count` frames of 1/fps real seconds each, stopping when the game quits;
  /// returns the number run.
  long long runFrames(long long count);
  /// Frames that `seconds` of real time take: ceil(seconds x fps).
  long long framesFor(double seconds) const;

  World& world_;
  std::ostream& out_;
  std::map<std::string, Handler> commands_;
  double fps_ = 60;
  int errors_ = 0;
  bool quit_ = false;
};

}  // namespace engine
