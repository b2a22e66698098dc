#pragma once

#include <climits>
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

  // The numbers of script lines, read by the checked parser. A text that is no number
  // throws ConsoleError "bad WHAT 'TEXT'"; one that is, but cannot be used (not whole, not
  // finite, out of range), "bad WHAT 'TEXT': REASON".

  /// A whole number within [min, max] (by default the 32-bit range).
  static int toInt(const std::string& text, const std::string& what, int min = INT_MIN,
                   int max = INT_MAX);
  /// A finite float within [-limit, limit] (by default the parser's float limit).
  static float toFloat(const std::string& text, const std::string& what, double limit = 0);
  /// A finite number in double precision within [min, max] (times and rates).
  static double toDouble(const std::string& text, const std::string& what, double min, double max);

 private:
  void skipBlanks();
  std::string text_;
  size_t pos_ = 0;
};

}  // namespace engine
