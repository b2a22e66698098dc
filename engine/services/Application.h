#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

/// Application services: quitting, opening links, the platform and the packaged settings.
class Application {
 public:
  /// Asks the game to end after this frame.
  static void quit();
  /// Opens a web or store link with the desktop's opener (no shell involved). In headless
  /// mode the link is only logged. Links of other schemes are refused and logged.
  static void openURL(const std::string& url);
  /// "Android" on phones; this desktop build reports what app-settings.json says ("Linux").
  static std::string platform();
  static bool isAndroid() { return platform() == "Android"; }
  static bool isHeadless();
  static void setHeadless(bool headless);
  /// Whether the player can see the game: false while its window is minimised (the game
  /// runs on behind it). Headless runs count as shown.
  static bool isShown();
  static void setShown(bool shown);

  /// A screen of the front end's own (settings, help) lies over the game: set by the front
  /// end every frame, read by the game to pause a drive under it.
  static bool isOverlayOpen();
  static void setOverlayOpen(bool open);
  /// The player has just turned away from the game (its window lost the focus): a running
  /// drive pauses, as its pause key would pause it, and stays paused until the player
  /// resumes. Set by the front end for the one frame it happened in.
  static bool isAwayPauseAsked();
  static void setAwayPauseAsked(bool asked);
  /// The game answers Esc itself now (a drive and its pause panel): the front end then
  /// leaves the key to the game instead of opening its settings. Set by the game.
  static bool isEscapeClaimed();
  static void setEscapeClaimed(bool claimed);

  /// The packaged (read-only) data folder and the persistent data folder.
  static const std::filesystem::path& packagedDataPath();
  static const std::filesystem::path& persistentDataPath();
  static void setPaths(std::filesystem::path packaged, std::filesystem::path persistent);

  /// Reads app-settings.json from the packaged folder; false with a reason when it is
  /// missing or malformed.
  static bool loadSettings(std::string* why);
  static const nlohmann::json& settings();
  static void setSettings(nlohmann::json settings);
  /// A text setting, or the fallback when it is absent.
  static std::string setting(const std::string& key, const std::string& fallback = {});

  /// Links opened (or, headless, logged) so far; tests read it.
  static const std::vector<std::string>& openedLinks();
  /// Forgets the links opened and the minute's count of them (tests).
  static void forgetOpenedLinks();
};

}  // namespace engine
