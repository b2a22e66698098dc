#include "engine/services/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SceneSource.h"
#include "engine/core/World.h"
#include "engine/services/AppSettings.h"

extern char** environ;

namespace engine {
namespace {

struct AppState {
  bool headless = true;
  bool overlayOpen = false, escapeClaimed = false, awayAsked = false;
  bool shown = true;
  std::filesystem::path packaged, persistent;
  nlohmann::json settings = nlohmann::json::object();
  std::vector<std::string> opened;
  // When the links of the last minute were opened, oldest first, and how many were held
  // back since the last one went through.
  std::deque<std::chrono::steady_clock::time_point> recentOpens;
  int heldBack = 0;
};

AppState& state() {
  static AppState s;
  return s;
}

// A link opens a browser: an outside message with thousands of links must not start
// thousands of them.
constexpr std::size_t kLinksPerMinute = 6;
// Tests read what was opened; a long run keeps only the latest.
constexpr std::size_t kOpenedKept = 256;

/// Takes a place among the minute's links; false when the minute's are used up.
bool takeLinkSlot() {
  auto now = std::chrono::steady_clock::now();
  auto& recent = state().recentOpens;
  while (!recent.empty() && now - recent.front() >= std::chrono::minutes(1)) recent.pop_front();
  if (recent.size() >= kLinksPerMinute) return false;
  recent.push_back(now);
  return true;
}

bool allowedLink(const std::string& url) {
  for (const char* scheme : {"https://", "http://", "market://"})
    if (url.rfind(scheme, 0) == 0) return true;
  return false;
}

// Store links are phone links; on the desktop they open the store's web page instead.
std::string desktopLink(const std::string& url) {
  const std::string market = "market://details?id=";
  if (url.rfind(market, 0) == 0)
    return Application::setting("storeWebPrefix",
                                "https://play.google.com/store/apps/details?id=") +
           url.substr(market.size());
  return url;
}

}  // namespace

void Application::quit() {
  if (World* w = World::currentOrNull()) w->requestQuit();
}

void Application::openURL(const std::string& url) {
  if (!allowedLink(url)) {
    Log::error("link not opened (only web and store links are): " + url);
    return;
  }
  if (!takeLinkSlot()) {
    // The first few are named; after that one line says the rest are held back too.
    int held = ++state().heldBack;
    if (held <= 3)
      Log::error("link not opened (more than " + std::to_string(kLinksPerMinute) +
                 " links in a minute): " + url);
    else if (held == 4)
      Log::error("further links are held back until a minute has passed");
    return;
  }
  state().heldBack = 0;
  state().opened.push_back(url);
  if (state().opened.size() > kOpenedKept) state().opened.erase(state().opened.begin());
  if (state().headless) {
    Log::info("open link (headless, not opened): " + url);
    return;
  }
  std::string target = desktopLink(url);
  Log::info("open link: " + target);
  std::string opener = setting("linkOpener", "xdg-open");
  std::vector<char*> argv{opener.data(), target.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    Log::error("cannot start " + opener + " to open " + target);
    return;
  }
  // Without a desktop the opener may run the browser itself and only return when it
  // closes, so the frame loop must not wait for it; a side thread reaps it instead.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

bool Application::isOverlayOpen() {
  return state().overlayOpen;
}

void Application::setOverlayOpen(bool open) {
  state().overlayOpen = open;
}

bool Application::isAwayPauseAsked() {
  return state().awayAsked;
}

void Application::setAwayPauseAsked(bool asked) {
  state().awayAsked = asked;
}

bool Application::isEscapeClaimed() {
  return state().escapeClaimed;
}

void Application::setEscapeClaimed(bool claimed) {
  state().escapeClaimed = claimed;
}

std::string Application::platform() {
  return AppSettings::text("platform");
}
bool Application::isHeadless() {
  return state().headless;
}
void Application::setHeadless(bool headless) {
  state().headless = headless;
}
bool Application::isShown() {
  return state().shown;
}
void Application::setShown(bool shown) {
  state().shown = shown;
}

const std::filesystem::path& Application::packagedDataPath() {
  return state().packaged;
}
const std::filesystem::path& Application::persistentDataPath() {
  return state().persistent;
}
void Application::setPaths(std::filesystem::path packaged, std::filesystem::path persistent) {
  state().packaged = std::move(packaged);
  state().persistent = std::move(persistent);
}

bool Application::loadSettings(std::string* why) {
  std::filesystem::path file = state().packaged / "app-settings.json";
  // A few kilobytes of keys; a file far larger (or a device behind the name) is not ours.
  constexpr std::uintmax_t kMaxSettingsBytes = 1u << 20;
  std::error_code ec;
  std::string text;
  if (std::filesystem::is_regular_file(file, ec) &&
      std::filesystem::file_size(file, ec) > kMaxSettingsBytes) {
    if (why) *why = "settings file " + file.string() + " is larger than 1 MiB";
    return false;
  }
  if (!readWholeFile(file, "settings file", text, why)) return false;
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("it must hold a JSON object");
    state().settings = std::move(j);
    AppSettings::adopt(state().settings);
  } catch (const std::exception& e) {
    if (why) *why = "settings file " + file.string() + " is malformed: " + e.what();
    return false;
  }
  return true;
}

const nlohmann::json& Application::settings() {
  return state().settings;
}
void Application::setSettings(nlohmann::json settings) {
  state().settings = std::move(settings);
  AppSettings::adopt(state().settings);
}

std::string Application::setting(const std::string& key, const std::string& fallback) {
  // Known keys answer through the checked table (a wrong-typed value keeps the default).
  if (AppSettings::known(key)) {
    for (const SettingSpec& spec : AppSettings::table())
      if (key == spec.name && spec.type == SettingType::Text) return AppSettings::text(key);
  }
  const auto& s = state().settings;
  auto it = s.find(key);
  if (it == s.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

const std::vector<std::string>& Application::openedLinks() {
  return state().opened;
}

void Application::forgetOpenedLinks() {
  state().opened.clear();
  state().recentOpens.clear();
  state().heldBack = 0;
}

}  // namespace engine
