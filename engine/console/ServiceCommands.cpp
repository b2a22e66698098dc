// Commands for the engine's services: input, the store, time, sound, sky, analytics, log
// and the hooks later subsystems fill.
#include <nlohmann/json.hpp>
#include <set>

#include "engine/console/AutomationConsole.h"
#include "engine/console/ConsoleExtensions.h"
#include "engine/console/ConsoleReference.h"
#include "engine/console/ScriptLine.h"
#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/services/Store.h"
#include "engine/services/analytics/Analytics.h"

namespace engine {
namespace {

/// The keys a script may hold: the ones the game reads.
bool isScriptKey(const std::string& name) {
  // Built once, on the first call. Names must match exactly, including the single blank inside
  // "left shift" or "pad a".
  static const std::set<std::string> named{
      "space",  "escape", "left shift", "right shift", "up",    "down",     "left",     "right",
      "return", "pad a",  "pad b",      "pad x",       "pad y", "pad back", "pad start"};
  // One-character names are decided here alone and never reach the set. Letters must be lower
  // case: "a" passes, "A" does not.
  if (name.size() == 1)
    return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9') ||
           name[0] == '[' || name[0] == ']';
  return named.count(name) > 0;
}

// Writes the texts as one JSON array. The indent of -1 selects the compact form and line breaks
// inside a text are escaped, so the answer stays on one line however the texts look; no texts give
// `[]`.
std::string jsonLine(const std::vector<std::string>& texts) {
  // Log lines may carry bytes that are not UTF-8 (file names); they must not stop the run.
  return nlohmann::json(texts).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

enum class StoreKind { Int, Float, Text };

// Throws on any other word, so the callers below need not handle an unknown kind. "set" is not a
// kind: the `store` command tests for it before calling this.
StoreKind storeKind(const std::string& word) {
  if (word == "int") return StoreKind::Int;
  if (word == "float") return StoreKind::Float;
  if (word == "string") return StoreKind::Text;
  throw ConsoleError("store type must be int, float or string, not '" + word + "'");
}

}  // namespace

// Adds the service commands to commands_. Handlers that print or use the world capture `this` and
// so stay bound to this console object; the others work only on process-wide state such as Input
// and the extension slots.
void AutomationConsole::registerServiceCommands() {
  // Commands without arguments that print one line.
  auto report = [this](const char* name, std::function<std::string()> answer) {
    // The leftover check comes before the answer is fetched, so a line such as `events now` fails
    // without calling takeRecentEvents.
    commands_[name] = [this, answer](ScriptLine& line) {
      line.end();
      print(answer());
    };
  };
  report("scene", [this] { return world_.sceneName(); });
  report("volume", [] { return mathf::formatFloat(AudioListener::volume()); });
  report("sky", [] { return RenderSettings::skybox(); });
  report("events", [] { return jsonLine(Analytics::takeRecentEvents()); });
  report("log", [] { return jsonLine(Log::takeRecent()); });

  // `timescale` prints the time scale; `timescale S` sets it, as a component would.
  commands_["timescale"] = [this](ScriptLine& line) {
    std::string value = line.optionalWord();
    line.end();
    if (value.empty()) {
      print(mathf::formatFloat(world_.timeScale()));
      return;
    }
    // The range is checked in double precision and only then narrowed to float. Both ends are
    // allowed, so `timescale 0` is accepted.
    world_.setTimeScale(static_cast<float>(
        ScriptLine::toDouble(value, "time scale", 0, AutomationConsole::kMaxTimeScale)));
  };
  commands_["key"] = [](ScriptLine& line) {
    std::string direction = line.word("down or up");
    if (direction != "down" && direction != "up")
      throw ConsoleError("key takes down or up, not '" + direction + "'");
    // The key name is the rest of the line because some names hold a blank: `key down left shift`
    // must give "left shift", where word() would stop at "left". It is checked against the known
    // keys before Input hears of it, so a misspelt name fails loudly instead of holding a key
    // nobody reads.
    std::string name = line.rest();
    if (name.empty()) throw ConsoleError("missing key name");
    if (!isScriptKey(name)) throw ConsoleError("unknown key '" + name + "'");
    Input::setKey(name, direction == "down");
  };
  commands_["axis"] = [](ScriptLine& line) {
    std::string name = line.word("axis name");
    std::string value = line.word("axis value");
    line.end();
    if (!Input::isKnownAxis(name)) throw ConsoleError("unknown axis '" + name + "'");
    // "release" stands where a number would, so it has to be tested before toFloat, which would
    // throw on it.
    if (value == "release")
      Input::releaseAxis(name);
    else
      Input::holdAxis(name, ScriptLine::toFloat(value, "axis value"));
  };
  // `pointer X Y down|up`: a touch or the mouse at that point of the screen (logical pixels
  // from the bottom-left); the frame that follows sees it, as it would a real one.
  commands_["pointer"] = [](ScriptLine& line) {
    float x = ScriptLine::toFloat(line.word("pointer x"), "pointer x");
    float y = ScriptLine::toFloat(line.word("pointer y"), "pointer y");
    std::string state = line.word("down or up");
    line.end();
    if (state != "down" && state != "up")
      throw ConsoleError("pointer takes down or up, not '" + state + "'");
    // The point is only known to be finite and within the parser's limit; it is not compared with
    // the screen's size, so one outside the screen is passed on too.
    Input::setPointer({x, y}, state == "down");
  };
  commands_["store"] = [this](ScriptLine& line) {
    std::string first = line.word("store type");
    // The first word is either a type, to read (`store int KEY`), or "set", to write (`store set
    // int KEY VALUE`). The write form therefore reads its type from the next word.
    if (first != "set") {
      StoreKind kind = storeKind(first);
      std::string key = line.word("key");
      line.end();
      if (kind == StoreKind::Int)
        print(mathf::formatInt(Store::getInt(key)));
      else if (kind == StoreKind::Float)
        print(mathf::formatFloat(Store::getFloat(key)));
      else
        print(Store::getString(key));
      return;
    }
    StoreKind kind = storeKind(line.word("store type"));
    std::string key = line.word("key");
    // Text takes the rest of the line, blanks included: `store set string name Red Fox` stores
    // "Red Fox", and with nothing after the key it stores empty text. That is why this branch has
    // no end() check, while the numbers below must be a single word.
    if (kind == StoreKind::Text) {
      Store::setString(key, line.rest());
      return;
    }
    std::string value = line.word("value");
    line.end();
    if (kind == StoreKind::Int)
      Store::setInt(key, ScriptLine::toInt(value, "integer"));
    else
      Store::setFloat(key, ScriptLine::toFloat(value, "number"));
  };
  commands_["autopilot"] = [](ScriptLine& line) {
    std::string state = line.word("on or off");
    line.end();
    if (state != "on" && state != "off")
      throw ConsoleError("autopilot takes on or off, not '" + state + "'");
    // The slot is looked up when the command runs, not when it is registered, so a subsystem may
    // fill it after the console is built. Calling an empty std::function would throw
    // std::bad_function_call, hence the test first. The word is checked earlier, so a typing error
    // is reported even while the slot is empty.
    auto& autopilot = ConsoleExtensions::global().autopilot;
    if (!autopilot) throw ConsoleError("not available yet");
    std::string why;
    if (!autopilot(state == "on", &why)) throw ConsoleError(why);
  };
  commands_["push"] = [](ScriptLine& line) {
    // Taken whole, since JSON may contain blanks. Its syntax is not checked here; the slot refuses
    // it with a reason.
    std::string json = line.rest();
    if (json.empty()) throw ConsoleError("missing message");
    auto& push = ConsoleExtensions::global().push;
    if (!push) throw ConsoleError("not available yet");
    std::string why;
    if (!push(json, &why)) throw ConsoleError("not a push message: " + why);
  };
  commands_["replay"] = [this](ScriptLine& line) {
    std::string verb = line.word("save, play, pause, resume, speed, seek, camera or status");
    std::string argument = line.rest();
    // Only `save` and `play` must have an argument. Other verbs go to the slot unchecked, with an
    // argument that may be empty: `replay speed 0.5` passes "speed" and "0.5", `replay pause`
    // passes "pause" and "". An unknown verb is likewise the slot's to judge.
    if ((verb == "save" || verb == "play") && argument.empty())
      throw ConsoleError("missing file name");
    auto& replay = ConsoleExtensions::global().replay;
    if (!replay) throw ConsoleError("not available yet");
    std::string said, why;
    if (!replay(verb, argument, &said, &why)) throw ConsoleError(why);
    print(said);
  };
  commands_["screenshot"] = [](ScriptLine& line) {
    // The rest of the line, so a file name may contain blanks. Success prints nothing; a failure
    // throws with the slot's reason.
    std::string file = line.rest();
    if (file.empty()) throw ConsoleError("missing file name");
    auto& screenshot = ConsoleExtensions::global().screenshot;
    if (!screenshot) throw ConsoleError("not available yet");
    std::string why;
    if (!screenshot(file, &why)) throw ConsoleError(why);
  };
}

}  // namespace engine
