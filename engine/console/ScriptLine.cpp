/*
 * Reads a script line through a cursor, pos_, that only moves forward. A handler takes words, or
 * the rest, from the left and then calls end() to refuse leftovers. The number helpers are static
 * and work on words already taken, so they leave the cursor alone.
 */
#include "engine/console/ScriptLine.h"

#include "engine/console/ConsoleReference.h"
#include "engine/core/NumberParser.h"

namespace engine {
namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
}  // namespace

ScriptLine::ScriptLine(std::string text) : text_(std::move(text)) {
  // Scripts written on other systems end their lines with a carriage return.
  while (!text_.empty() && (text_.back() == '\r' || text_.back() == '\n')) text_.pop_back();
}

void ScriptLine::skipBlanks() {
  while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
}

std::string ScriptLine::optionalWord() {
  skipBlanks();
  // On a spent line start equals the size, where substr still returns empty text instead of
  // throwing.
  size_t start = pos_;
  while (pos_ < text_.size() && !isBlank(text_[pos_])) ++pos_;
  return text_.substr(start, pos_ - start);
}

std::string ScriptLine::word(const std::string& what) {
  std::string w = optionalWord();
  if (w.empty()) throw ConsoleError("missing " + what);
  return w;
}

// Blanks at the end of the line are kept. The cursor moves to the end, so a later end() passes.
std::string ScriptLine::rest() {
  skipBlanks();
  std::string r = text_.substr(pos_);
  pos_ = text_.size();
  return r;
}

bool ScriptLine::atEnd() const {
  for (size_t i = pos_; i < text_.size(); ++i)
    if (!isBlank(text_[i])) return false;
  return true;
}

void ScriptLine::end() {
  if (!atEnd()) throw ConsoleError("unexpected '" + rest() + "'");
}

namespace {
/// Throws the console's error for a refused number.
template <class T>
T checked(const std::optional<T>& value, const std::string& text, const std::string& what,
          const std::string& why) {
  if (value) return *value;
  // This compares the parser's wording, so the two texts must stay the same.
  if (why == "not a number") throw ConsoleError("bad " + what + " '" + text + "'");
  throw ConsoleError("bad " + what + " '" + text + "': " + why);
}
}  // namespace

int ScriptLine::toInt(const std::string& text, const std::string& what, int min, int max) {
  std::string why;
  auto v = NumberParser::integer(text, min, max, &why);
  // The bounds are ints, so the cast loses nothing.
  return static_cast<int>(checked(v, text, what, why));
}

float ScriptLine::toFloat(const std::string& text, const std::string& what, double limit) {
  // A limit of zero or less stands for the default; 1e6 gives the range from -1e6 to 1e6.
  if (limit <= 0) limit = NumberParser::kFloatLimit;
  return static_cast<float>(toDouble(text, what, -limit, limit));
}

double ScriptLine::toDouble(const std::string& text, const std::string& what, double min,
                            double max) {
  std::string why;
  auto v = NumberParser::real(text, min, max, &why);
  return checked(v, text, what, why);
}

}  // namespace engine
