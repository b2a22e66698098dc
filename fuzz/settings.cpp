// The settings file: the bytes of app-settings.json in the packaged folder, read as the app
// reads it at start, then the settings the game asks for.
#include "FuzzSupport.h"
#include "engine/services/AppSettings.h"
#include "engine/services/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::prepare();
  const std::filesystem::path packaged =
      fuzzing::writeScratchFile("packaged", "app-settings.json", data, size);
  engine::Application::setSettings(nlohmann::json::object());
  engine::Application::setPaths(packaged, fuzzing::scratchFolder() / "data");
  std::string why;
  if (!engine::Application::loadSettings(&why)) {
    if (why.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (!engine::Application::settings().is_object()) __builtin_trap();
  (void)engine::Application::platform();
  (void)engine::Application::isAndroid();
  for (const char* key : {"rateUsUrl", "moreAppsUrl", "storeWebPrefix", "linkOpener", ""})
    (void)engine::Application::setting(key, "fallback");
  // Every known key reads back as its declared kind, whatever the file held.
  for (const engine::SettingSpec& spec : engine::AppSettings::table()) {
    switch (spec.type) {
      case engine::SettingType::Text:
        (void)engine::AppSettings::text(spec.name);
        break;
      case engine::SettingType::Flag:
        (void)engine::AppSettings::flag(spec.name);
        break;
      case engine::SettingType::Integer:
        (void)engine::AppSettings::integer(spec.name);
        break;
      case engine::SettingType::TextList:
        (void)engine::AppSettings::textList(spec.name);
        break;
    }
  }
  return 0;
}
