#pragma once

#include <string>
#include <vector>

namespace engine {

/// The analytics package: events by name only. Every event is kept in memory for the
/// automation console and appended, with its UTC time, to "analytics-events.log" in the
/// persistent data folder (memory only while no data folder is set).
class Analytics {
 public:
  /// Records one event. Throws std::runtime_error when the events file cannot be written;
  /// the event is still kept in memory then.
  static void logEvent(const std::string& name);
  /// Whether the events are also kept for takeRecentEvents() (on by default; a run with no
  /// console to read them turns it off, so they cost no memory).
  static void keepRecentEvents(bool on);
  /// The event names sent since the previous call, oldest first.
  static std::vector<std::string> takeRecentEvents();
};

}  // namespace engine
