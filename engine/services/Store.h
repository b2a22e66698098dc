#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore;

/// The persistent key-value store as components use it: plain reads (0, 0.0 or empty
/// text for a key never written) and writes that are durable when they return. Without
/// an attached database (tests, tools) it keeps the values in memory.
///
/// Reads come from memory, filled from the database when it is attached, so they always
/// give back the last value written. A write goes to the database at once; when another
/// process holds the file's lock the write waits only briefly, is kept, and is tried again
/// at the start of each frame (beginFrame) and at the end (flush), so a locked file never
/// stalls a frame and loses nothing. A write that fails for any other reason (disk full,
/// file-size limit, I/O error) is logged and listed for takeWriteFailures(), and also tried
/// again later.
class Store {
 public:
  static int getInt(const std::string& key);
  static float getFloat(const std::string& key);
  static std::string getString(const std::string& key);
  /// The key was ever written (so a stored 0 can be told from one never set).
  static bool has(const std::string& key);
  static void setInt(const std::string& key, int value);
  static void setFloat(const std::string& key, float value);
  static void setString(const std::string& key, const std::string& value);

  /// Routes every later write to the database and reads its entries into memory
  /// (nullptr: memory only again, after saving what is pending). Not owned. False, with
  /// the store's lastError() saying why, when its entries cannot be read.
  static bool attach(KeyValueStore* store);
  /// Empties the in-memory store and forgets pending writes and failures (tests).
  static void resetMemory();

  /// Start of a frame: the writes kept back are tried again, waiting at most a few
  /// milliseconds for the lock.
  static void beginFrame();
  /// Saves what is pending, waiting up to two seconds for the lock (the game is ending).
  /// True when nothing is left unsaved; what is left is logged and listed as failures.
  static bool flush();
  /// Number of writes kept back, not yet in the database.
  static std::size_t pendingWrites();
  /// One line for each write that failed since the last call ("progress not saved
  /// (KEY): WHY"); the console prints them as error lines.
  static std::vector<std::string> takeWriteFailures();
};

}  // namespace engine
