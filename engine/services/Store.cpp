#include "engine/services/Store.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

using Value = KeyValueStore::Value;

/// How long a write in a frame waits for another process's lock: short enough that the
/// frame keeps its pace, long enough to ride out a tool's quick read.
constexpr int kFrameWaitMilliseconds = 4;
/// How long the last save waits: the game is ending, nothing else has to run.
constexpr int kExitWaitMilliseconds = 2000;

/// A write not yet in the database.
struct Pending {
  Value value;
  /// Its failure was already logged and listed (a retry that fails again stays quiet).
  bool reported = false;
};

struct StoreState {
  KeyValueStore* database = nullptr;
  /// Every key's current value: what the game reads.
  std::map<std::string, Value, std::less<>> memory;
  /// Writes kept back, by key; only the latest value of a key counts.
  std::map<std::string, Pending> pending;
  /// A write found the file locked since the frame began: later writes of the frame do
  /// not wait for the lock again.
  bool locked = false;
  std::vector<std::string> failures;
};

StoreState& storeState() {
  static StoreState s;
  return s;
}

template <class T>
T readMemory(const std::string& key) {
  auto it = storeState().memory.find(key);
  if (it == storeState().memory.end()) return T{};
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return T{};  // stored under another type: reads as the default, as the database does
}

void reportFailure(const std::string& key, const std::string& why) {
  std::string line = "progress not saved (" + key + "): " + why;
  Log::error(line);
  storeState().failures.push_back(std::move(line));
}

/// Tries to put one value in the database; false when the file is locked, so the caller
/// stops trying for now. A value that did not get in stays pending.
bool writeThrough(const std::string& key, const Value& value, bool reported) {
  StoreState& s = storeState();
  if (s.database->set(key, value)) {
    s.pending.erase(key);
    return true;
  }
  if (s.database->lastFailureWasBusy()) {
    s.locked = true;
    s.pending[key] = {value, reported};
    return false;
  }
  // The game never checks a write, so a failed one (disk full, a file-size limit) is
  // reported once instead of being lost without a trace, and tried again later.
  if (!reported) reportFailure(key, s.database->lastError());
  s.pending[key] = {value, true};
  return true;
}

void save(const std::string& key, Value value) {
  StoreState& s = storeState();
  s.memory[key] = value;
  if (!s.database) return;
  if (s.locked) {
    s.pending[key] = {std::move(value), false};
    return;
  }
  writeThrough(key, value, false);
}

/// Tries every pending write again, until the file turns out to be locked.
void retryPending() {
  StoreState& s = storeState();
  s.locked = false;
  if (!s.database) return;
  // Copied: writeThrough erases the entries that get in.
  std::map<std::string, Pending> due = s.pending;
  for (const auto& [key, entry] : due)
    if (!writeThrough(key, entry.value, entry.reported)) break;
}

}  // namespace

int Store::getInt(const std::string& key) {
  return readMemory<int>(key);
}
float Store::getFloat(const std::string& key) {
  return readMemory<float>(key);
}
std::string Store::getString(const std::string& key) {
  return readMemory<std::string>(key);
}
bool Store::has(const std::string& key) {
  return storeState().memory.count(key) > 0;
}
void Store::setInt(const std::string& key, int value) {
  save(key, value);
}
void Store::setFloat(const std::string& key, float value) {
  save(key, value);
}
void Store::setString(const std::string& key, const std::string& value) {
  save(key, value);
}

bool Store::attach(KeyValueStore* store) {
  StoreState& s = storeState();
  if (s.database) flush();
  s.database = nullptr;
  s.pending.clear();
  s.locked = false;
  if (!store) return true;
  if (!store->readAll(&s.memory)) return false;
  store->setBusyTimeout(kFrameWaitMilliseconds);
  s.database = store;
  return true;
}

void Store::resetMemory() {
  StoreState& s = storeState();
  s.memory.clear();
  s.pending.clear();
  s.failures.clear();
  s.locked = false;
}

void Store::beginFrame() {
  retryPending();
}

bool Store::flush() {
  StoreState& s = storeState();
  if (!s.database || s.pending.empty()) return true;
  s.database->setBusyTimeout(kExitWaitMilliseconds);
  retryPending();
  s.database->setBusyTimeout(kFrameWaitMilliseconds);
  s.locked = false;
  for (auto& [key, entry] : s.pending) {
    if (entry.reported) continue;
    reportFailure(key, s.database->lastError());
    entry.reported = true;
  }
  return s.pending.empty();
}

std::size_t Store::pendingWrites() {
  return storeState().pending.size();
}

std::vector<std::string> Store::takeWriteFailures() {
  std::vector<std::string> taken;
  taken.swap(storeState().failures);
  return taken;
}

}  // namespace engine
