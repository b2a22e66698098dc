/*
 * Turns game events into analytics event names and sends them. The reporting methods build a name
 * from their arguments, log it and pass it to send(), all inside guarded(), so an exception from
 * building, logging or sending ends that report alone. Some names have the spaces in their text
 * replaced and some do not, so check the method before relying on a name. getConsentValue() stands
 * apart: it reads the store without that guard.
 */
#include "promo/analytics/CustomAnalytics.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/core/Log.h"
#include "engine/services/Store.h"
#include "engine/services/analytics/Analytics.h"

using engine::Log;

int CustomAnalytics::ConsentValue = -1;

namespace {

// Takes its text by value, so the replacement works on a copy and the caller's string keeps its
// spaces.
std::string spacesReplaced(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

// Runs one report; nothing it throws may reach the menu or the level that reported.
void guarded(const std::function<void()>& report) {
  try {
    report();
  } catch (const std::exception& e) {
    Log::error(std::string("Analytics: Error in Analytics: ") + e.what());
  } catch (...) {
    Log::error("Analytics: Error in Analytics: unknown failure");
  }
}

void send(const std::string& eventName) {
  engine::Analytics::logEvent(eventName);
}

}  // namespace

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
  guarded([&] {
    Log::info("level  " + level);
    Log::info("Analytics: level_started" + level + "_" + levelNo);
    Log::info("Analytics: logLevelStarted:" + level + ":" + levelNo);
    // The level text goes in unchanged here: "Ice Cave" and "3" give "level_started_Ice Cave_3",
    // while the overload with a world gives "level_started_Ice_Cave_3".
    send("level_started_" + level + "_" + levelNo);
  });
}

void CustomAnalytics::logLevelStarted(const std::string& /*world*/, const std::string& level,
                                      const std::string& levelNo) {
  guarded([&] {
    std::string name = spacesReplaced(level) + "_" + levelNo;
    Log::info("Analytics: level_started" + name);
    send("level_started_" + name);
  });
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
  guarded([&] {
    std::string name = "level_failed_" + spacesReplaced(level) + "_" + levelNo;
    Log::info("Analytics: " + name);
    send(name);
  });
}

void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level,
                                     const std::string& levelNo) {
  guarded([&] {
    std::string replaced = spacesReplaced(level);
    std::string name = "level_failed_" + replaced + "_" + levelNo;
    Log::info("Analytics: " + name);
    Log::info("Analytics: logLevelFailed:" + world + ":" + replaced + ":" + levelNo);
    send(name);
  });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
  guarded([&] {
    std::string name = "level_completed_" + spacesReplaced(level) + "_" + levelNo;
    Log::info("Analytics: " + name);
    send(name);
  });
}

void CustomAnalytics::logLevelCompleted(const std::string& /*world*/, const std::string& level,
                                        const std::string& levelNo) {
  logLevelCompleted(level, levelNo);
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  guarded([&] {
    std::string name = spacesReplaced(eventName);
    Log::info("Analytics: " + name);
    send(name);
  });
}

void CustomAnalytics::logNotificationOpened(const std::string& level) {
  guarded([&] {
    Log::info("level  " + level);
    Log::info("Analytics: Open_" + level);
    send("Open_" + level);
  });
}

int CustomAnalytics::getConsentValue() {
  // Only a value above 1 is served from the cache. With 0, 1 or a negative value cached, the store
  // is read again on the next call, so a later change there is still seen; once 2 is cached, it is
  // not.
  if (ConsentValue > 1) return ConsentValue;
  ConsentValue = engine::Store::getInt("ConsentValue");
  return ConsentValue;
}
