#pragma once

#include <string>

namespace engine {

class KeyValueStore;

/// The persistent key-value store as components use it: plain reads (0, 0.0 or empty
/// text for a key never written) and writes that are durable when they return. Without
/// an attached database (tests, tools) it keeps the values in memory.
class Store {
 public:
  static int getInt(const std::string& key);
  static float getFloat(const std::string& key);
  static std::string getString(const std::string& key);
  static void setInt(const std::string& key, int value);
  static void setFloat(const std::string& key, float value);
  static void setString(const std::string& key, const std::string& value);

  /// Routes every later call to the database (nullptr: back to memory). Not owned.
  static void attach(KeyValueStore* store);
  /// Empties the in-memory store (tests).
  static void resetMemory();
};

}  // namespace engine
