#pragma once

#include <string>

namespace engine {

/// The words of one script line, taken from the left. Words are separated by blanks; a
/// TEXT argument is the rest of the line.
class ScriptLine {
 public:
  explicit ScriptLine(std::string text);

  /// The next word; throws ConsoleError naming `what` when the line has no more words.
  std::string word(const std::string& what);
  /// The next word, or empty text when the line has none left.
  std::string optionalWord();
  /// The rest of the line after the blanks that follow the last word taken.
  std::string rest();
  /// Throws ConsoleError when words are left over.
  void end();
  /// Nothing is left but blanks.
  bool atEnd() const;

  /// A whole 32-bit integer; throws ConsoleError naming `what` otherwise.
  static int toInt(const std::string& text, const std::string& what);
  /// A finite number; throws ConsoleError naming `what` otherwise.
  static float toFloat(const std::string& text, const std::string& what);
  /// A finite number in double precision (times and rates).
  static double toDouble(const std::string& text, const std::string& what);

 private:
  void skipBlanks();
  std::string text_;
  size_t pos_ = 0;
};

}  // namespace engine
