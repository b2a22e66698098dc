#include "engine/console/AutomationConsole.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/console/ConsoleReference.h"
#include "engine/console/ScriptLine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberParser.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/services/Store.h"

namespace engine {

AutomationConsole::AutomationConsole(World& world, std::ostream& out) : world_(world), out_(out) {
  registerCommands();
}

void AutomationConsole::registerCommands() {
  registerFrameCommands();
  registerObjectCommands();
  registerServiceCommands();
  registerLayoutCommands();
  commands_["echo"] = [this](ScriptLine& line) { print(line.rest()); };
  commands_["quit"] = [this](ScriptLine& line) {
    line.end();
    quit_ = true;
  };
}

bool AutomationConsole::finished() const {
  return quit_ || world_.quitRequested();
}

namespace {

enum class LineRead { kLine, kEnd, kTooLong };

/// The next line of the script without its line feed, reading at most `limit` bytes.
LineRead readLine(std::istream& script, std::string& line, size_t limit) {
  line.clear();
  std::streambuf* in = script.rdbuf();
  if (!in) return LineRead::kEnd;
  for (;;) {
    const int c = in->sbumpc();
    if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::kEnd : LineRead::kLine;
    if (c == '\n') return LineRead::kLine;
    if (line.size() == limit) return LineRead::kTooLong;
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace

void AutomationConsole::print(const std::string& line) {
  std::string escaped;
  escaped.reserve(line.size());
  for (char c : line) {
    if (c == '\n')
      escaped += "\\n";
    else if (c == '\r')
      escaped += "\\r";
    else
      escaped += c;
  }
  // Flushed per line: a tester (or a test) watching the output reacts to it at once.
  out_ << escaped << '\n' << std::flush;
}

void AutomationConsole::fail(const std::string& why) {
  ++errors_;
  print("error: " + why);
}

void AutomationConsole::reportStoreFailures() {
  std::vector<std::string> failures = Store::takeWriteFailures();
  if (failures.empty()) return;
  std::string line = failures.front();
  if (failures.size() > 1)
    line += " (and " + std::to_string(failures.size() - 1) + " more writes not saved)";
  fail(line);
}

void AutomationConsole::run(std::istream& script) {
  std::string text;
  for (long long number = 1; !finished(); ++number) {
    LineRead read = readLine(script, text, kMaxLineBytes);
    if (read == LineRead::kEnd) break;
    if (read == LineRead::kTooLong) {
      fail("script line " + std::to_string(number) + " is longer than " +
           std::to_string(kMaxLineBytes) + " bytes: the script ends here");
      break;
    }
    execute(text);
  }
  Store::flush();
  reportStoreFailures();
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
    fail(e.what());
  }
  reportStoreFailures();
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
  auto now = [](clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
  };
  for (; done < count && !world_.quitRequested(); ++done) {
    const double wall = now(CLOCK_MONOTONIC), cpu = now(CLOCK_PROCESS_CPUTIME_ID);
    world_.runFrame(1.0 / fps_);
    const double wallTaken = now(CLOCK_MONOTONIC) - wall;
    ++frameTimes_.frames;
    if (wallTaken > frameTimes_.longestWall) {
      frameTimes_.longestWall = wallTaken;
      frameTimes_.longestCpu = now(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    }
  }
  return done;
}

void AutomationConsole::registerFrameCommands() {
  commands_["frames"] = [this](ScriptLine& line) {
    int n = ScriptLine::toInt(line.word("frame count"), "frame count", 0);
    line.end();
    runFrames(n);
  };
  auto seconds = [](ScriptLine& line) {
    return ScriptLine::toDouble(line.word("seconds"), "seconds", 0, kMaxRunSeconds);
  };
  commands_["run"] = [this, seconds](ScriptLine& line) {
    double s = seconds(line);
    line.end();
    runFrames(framesFor(s));
  };
  commands_["frame-times"] = [this](ScriptLine& line) {
    line.end();
    std::ostringstream text;
    text << frameTimes_.frames << " frames, longest " << std::fixed << std::setprecision(2)
         << frameTimes_.longestWall * 1e3 << " ms wall, " << frameTimes_.longestCpu * 1e3
         << " ms CPU";
    print(text.str());
    frameTimes_ = {};
  };
  commands_["fps"] = [this](ScriptLine& line) {
    double fps = ScriptLine::toDouble(line.word("frame rate"), "frame rate", kMinFps, kMaxFps);
    line.end();
    fps_ = fps;
  };
  commands_["until"] = [this, seconds](ScriptLine& line) {
    std::string ref = line.word("reference");
    double limitSeconds = seconds(line);
    line.end();
    Reference named = resolveReference(world_, ref);
    referencedObject(named);  // a bad reference is an error at once
    // The component is looked for again only once it is gone (a scene load replaces the
    // objects it named): a search of the whole scene every frame would cost more than the
    // frames. A reference field is still read every frame, so a new target counts at once.
    Ref<Component> holder = named.component ? Ref<Component>::fromRaw(named.component) : nullptr;
    auto isOn = [&] {
      try {
        if (!named.component || !holder) {
          named = resolveReference(world_, ref);
          holder = named.component ? Ref<Component>::fromRaw(named.component) : nullptr;
        }
        return referencedObject(named).activeSelf();
      } catch (const ConsoleError&) {
        return false;
      }
    };
    long long limit = framesFor(limitSeconds);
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
      std::optional<std::int64_t> index = NumberParser::integer(scene, 0, INT_MAX);
      if (!index || static_cast<size_t>(*index) >= list.size())
        throw ConsoleError("no scene at build index " + scene);
      scene = list[static_cast<size_t>(*index)];
    } else if (std::find(list.begin(), list.end(), scene) == list.end()) {
      // The game loads only the scenes of its build list; anything else would fail a
      // frame later, far from the line that asked for it.
      throw ConsoleError("no scene named '" + scene + "'");
    }
    std::error_code ec;
    if (!World::isPlainSceneName(scene) ||
        !std::filesystem::is_regular_file(world_.sceneFolder() / (scene + ".json"), ec))
      throw ConsoleError("no scene file for '" + scene + "'");
    // Built now, so a scene that cannot load fails this line, not a frame later unseen.
    std::string why;
    if (!world_.requestCheckedLoad(scene, &why)) throw ConsoleError(why);
  };
}

}  // namespace engine
