#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

/// The kinds of value a packaged setting may hold.
enum class SettingType { Text, Flag, Integer, TextList };

/// One key of app-settings.json: its name, the kind of value it takes and the value used
/// when the file leaves it out. No value is ever written to the log (one is a secret).
struct SettingSpec {
  const char* name;
  SettingType type;
  nlohmann::json fallback;
};

/// The packaged settings, checked against the one table of known keys. Every key is
/// optional; a key of the wrong type or an unknown key is reported once in the log when
/// the settings are adopted and then ignored (the key keeps its default).
class AppSettings {
 public:
  static const std::vector<SettingSpec>& table();
  /// Checks a settings document and makes its valid keys current.
  static void adopt(const nlohmann::json& document);

  /// The current value of a known key; an unknown name is a programming error and throws.
  static std::string text(const std::string& name);
  static bool flag(const std::string& name);
  static long long integer(const std::string& name);
  static std::vector<std::string> textList(const std::string& name);
  static bool known(const std::string& name);
};

}  // namespace engine
