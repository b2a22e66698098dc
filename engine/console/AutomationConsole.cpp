#include "engine/console/AutomationConsole.h"

#include <cmath>
#include <limits>

#include "engine/console/ConsoleReference.h"
#include "engine/console/ScriptLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

AutomationConsole::AutomationConsole(World& world, std::ostream& out) : world_(world), out_(out) {
  registerCommands();
}

void AutomationConsole::registerCommands() {
  registerFrameCommands();
  registerObjectCommands();
  registerServiceCommands();
  commands_["echo"] = [this](ScriptLine& line) { print(line.rest()); };
  commands_["quit"] = [this](ScriptLine& line) {
    line.end();
    quit_ = true;
  };
}

bool AutomationConsole::finished() const {
  return quit_ || world_.quitRequested();
}

void AutomationConsole::print(const std::string& line) {
  // Flushed per line: a tester (or a test) watching the output reacts to it at once.
  out_ << line << '\n' << std::flush;
}

void AutomationConsole::run(std::istream& script) {
  std::string text;
  while (!finished() && std::getline(script, text)) execute(text);
}

void AutomationConsole::execute(const std::string& text) {
  ScriptLine line(text);
  std::string name = line.optionalWord();
  if (name.empty() || name[0] == '#') return;
  try {
    auto it = commands_.find(name);
    if (it == commands_.end()) throw ConsoleError("unknown command '" + name + "'");
    it->second(line);
  } catch (const std::exception& e) {
    // ConsoleError and anything a component threw while the command ran: the script goes
    // on either way.
    ++errors_;
    print(std::string("error: ") + e.what());
  }
}

long long AutomationConsole::framesFor(double seconds) const {
  // The product is rounded up, but "run 0.1" at 60 fps must stay 6 frames, not 7.
  double frames = std::ceil(seconds * fps_ - 1e-9 * std::max(1.0, seconds * fps_));
  // The same bound as `frames N`; beyond it the count would not even convert to an integer.
  // Written so that NaN (an infinite product less its infinite margin) fails it too.
  if (!(frames <= std::numeric_limits<int>::max()))
    throw ConsoleError("too many frames (at most " +
                       std::to_string(std::numeric_limits<int>::max()) + ")");
  return static_cast<long long>(frames);
}

long long AutomationConsole::runFrames(long long count) {
  long long done = 0;
  for (; done < count && !world_.quitRequested(); ++done) world_.runFrame(1.0 / fps_);
  return done;
}

void AutomationConsole::registerFrameCommands() {
  commands_["frames"] = [this](ScriptLine& line) {
    int n = ScriptLine::toInt(line.word("frame count"), "frame count");
    line.end();
    if (n < 0) throw ConsoleError("frame count must not be negative");
    runFrames(n);
  };
  commands_["run"] = [this](ScriptLine& line) {
    double seconds = ScriptLine::toDouble(line.word("seconds"), "seconds");
    line.end();
    if (seconds < 0) throw ConsoleError("seconds must not be negative");
    runFrames(framesFor(seconds));
  };
  commands_["fps"] = [this](ScriptLine& line) {
    double fps = ScriptLine::toDouble(line.word("frame rate"), "frame rate");
    line.end();
    if (fps <= 0) throw ConsoleError("frame rate must be above 0");
    fps_ = fps;
  };
  commands_["until"] = [this](ScriptLine& line) {
    std::string ref = line.word("reference");
    double seconds = ScriptLine::toDouble(line.word("seconds"), "seconds");
    line.end();
    if (seconds < 0) throw ConsoleError("seconds must not be negative");
    referencedObject(resolveReference(world_, ref));  // a bad reference is an error at once
    // Resolved afresh every frame: a scene load replaces the objects it named.
    auto isOn = [&] {
      try {
        return referencedObject(resolveReference(world_, ref)).activeSelf();
      } catch (const ConsoleError&) {
        return false;
      }
    };
    long long limit = framesFor(seconds);
    for (long long frames = 0;; ++frames) {
      if (isOn()) {
        print("true " + mathf::formatFloat(static_cast<float>(frames / fps_)));
        return;
      }
      if (frames == limit || runFrames(1) == 0) break;
    }
    print("false");
  };
  commands_["load"] = [this](ScriptLine& line) {
    std::string scene = line.word("scene name or index");
    line.end();
    const auto& list = world_.buildList();
    if (scene.find_first_not_of("0123456789") == std::string::npos) {
      int index = ScriptLine::toInt(scene, "build index");
      if (static_cast<size_t>(index) >= list.size())
        throw ConsoleError("no scene at build index " + scene);
      world_.requestLoad(index);
      return;
    }
    if (!World::isPlainSceneName(scene)) throw ConsoleError("no scene named '" + scene + "'");
    std::error_code ec;
    if (!std::filesystem::exists(world_.sceneFolder() / (scene + ".json"), ec))
      throw ConsoleError("no scene named '" + scene + "'");
    world_.requestLoad(scene);
  };
}

}  // namespace engine
