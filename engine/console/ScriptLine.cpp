#include "engine/console/ScriptLine.h"

#include <charconv>
#include <cmath>

#include "engine/console/ConsoleReference.h"
#include "engine/core/FieldValue.h"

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
  size_t start = pos_;
  while (pos_ < text_.size() && !isBlank(text_[pos_])) ++pos_;
  return text_.substr(start, pos_ - start);
}

std::string ScriptLine::word(const std::string& what) {
  std::string w = optionalWord();
  if (w.empty()) throw ConsoleError("missing " + what);
  return w;
}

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

int ScriptLine::toInt(const std::string& text, const std::string& what) {
  int v = 0;
  if (!detail::parseInt(text, &v)) throw ConsoleError("bad " + what + " '" + text + "'");
  return v;
}

float ScriptLine::toFloat(const std::string& text, const std::string& what) {
  float v = 0;
  if (!detail::parseFloat(text, &v) || !std::isfinite(v))
    throw ConsoleError("bad " + what + " '" + text + "'");
  return v;
}

double ScriptLine::toDouble(const std::string& text, const std::string& what) {
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  double v = 0;
  auto r = std::from_chars(b, e, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
    throw ConsoleError("bad " + what + " '" + text + "'");
  return v;
}

}  // namespace engine
