#include "engine/app/Store.h"

#include <map>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct StoreState {
  KeyValueStore* database = nullptr;
  std::map<std::string, Value> memory;
};

StoreState& state() {
  static StoreState s;
  return s;
}

template <class T>
T readMemory(const std::string& key) {
  auto it = state().memory.find(key);
  if (it == state().memory.end()) return T{};
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return T{};  // stored under another type: reads as the default, as the database does
}

// The game never checks a write, so a failed one (disk full, read-only file) is at least
// logged instead of being lost without a trace.
void reportFailedWrite(bool written, const std::string& key) {
  if (!written) Log::error("progress not saved (" + key + "): " + state().database->lastError());
}

}  // namespace

int Store::getInt(const std::string& key) {
  return state().database ? state().database->getInt(key) : readMemory<int>(key);
}
float Store::getFloat(const std::string& key) {
  return state().database ? state().database->getFloat(key) : readMemory<float>(key);
}
std::string Store::getString(const std::string& key) {
  return state().database ? state().database->getString(key) : readMemory<std::string>(key);
}
void Store::setInt(const std::string& key, int value) {
  if (state().database)
    reportFailedWrite(state().database->setInt(key, value), key);
  else
    state().memory[key] = value;
}
void Store::setFloat(const std::string& key, float value) {
  if (state().database)
    reportFailedWrite(state().database->setFloat(key, value), key);
  else
    state().memory[key] = value;
}
void Store::setString(const std::string& key, const std::string& value) {
  if (state().database)
    reportFailedWrite(state().database->setString(key, value), key);
  else
    state().memory[key] = value;
}
void Store::attach(KeyValueStore* store) {
  state().database = store;
}
void Store::resetMemory() {
  state().memory.clear();
}

}  // namespace engine
