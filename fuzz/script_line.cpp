// Script lines: the words of one line as the console takes them, each word read as an
// integer, a float and a double; a number that reads must read the same once printed.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/console/ConsoleReference.h"
#include "engine/console/ScriptLine.h"

namespace {

template <class Read>
void tryNumber(const std::string& word, Read read) {
  try {
    read(word);
  } catch (const engine::ConsoleError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzzing::asText(data, size);
  engine::ScriptLine words(text);
  while (!words.atEnd()) {
    const std::string word = words.optionalWord();
    if (word.empty()) __builtin_trap();  // not at the end, so a word is left
    tryNumber(word, [](const std::string& w) {
      const int value = engine::ScriptLine::toInt(w, "integer");
      if (engine::ScriptLine::toInt(std::to_string(value), "integer") != value) __builtin_trap();
    });
    tryNumber(word, [](const std::string& w) {
      if (!std::isfinite(engine::ScriptLine::toFloat(w, "number"))) __builtin_trap();
    });
    tryNumber(word, [](const std::string& w) {
      const double v = engine::ScriptLine::toDouble(w, "number", -1e12, 1e12);
      if (!std::isfinite(v) || v < -1e12 || v > 1e12) __builtin_trap();
    });
  }
  words.end();

  // The same line as a command takes it: a word, then the rest as text.
  engine::ScriptLine command(text);
  try {
    command.word("command");
    command.optionalWord();
    command.rest();
    command.end();
  } catch (const engine::ConsoleError&) {
  }
  return 0;
}
