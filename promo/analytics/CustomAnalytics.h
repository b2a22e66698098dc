#pragma once

#include <string>

/// The game's one door to the analytics package. Every call sends exactly one event, by
/// name only, and writes its log lines; whatever fails inside is logged and swallowed so
/// that a broken analytics package never breaks a menu or a level.
class CustomAnalytics {
 public:
  /// Cached stored "ConsentValue"; -1 until first read.
  static int ConsentValue;

  /// "level_started_" + level + "_" + levelNo, the level text kept as it is.
  static void logLevelStarted(const std::string& level, const std::string& levelNo);
  /// "level_started_" + level (spaces as "_") + "_" + levelNo; `world` is not used.
  static void logLevelStarted(const std::string& world, const std::string& level,
                              const std::string& levelNo);
  /// "level_failed_" + level (spaces as "_") + "_" + levelNo.
  static void logLevelFailed(const std::string& level, const std::string& levelNo);
  static void logLevelFailed(const std::string& world, const std::string& level,
                             const std::string& levelNo);
  /// "level_completed_" + level (spaces as "_") + "_" + levelNo.
  static void logLevelCompleted(const std::string& level, const std::string& levelNo);
  static void logLevelCompleted(const std::string& world, const std::string& level,
                                const std::string& levelNo);
  /// The event name with spaces as "_".
  static void logDesignEvent(const std::string& eventName);
  /// "Open_" + level, the level text kept as it is.
  static void logNotificationOpened(const std::string& level);
  /// The consent value: the cache when it is above 1, otherwise the stored value (cached).
  static int getConsentValue();
};
