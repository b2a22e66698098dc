// The store file: the input as the bytes of progress.db, opened as the game opens it at start
// (a damaged file is set aside and a fresh store started), then every key it holds read as
// each type, and written.
#include <sqlite3.h>

#include <vector>

#include "FuzzSupport.h"
#include "engine/store/KeyValueStore.h"

namespace {

/// The keys in the file, read through a connection of its own; none when it has no table.
std::vector<std::string> keysIn(const std::filesystem::path& file) {
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM entries LIMIT 16", -1, &select, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(select) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        keys.emplace_back(text ? text : "",
                          static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
      }
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh folder each time: a damaged file is set aside beside it, with its journal files.
  std::filesystem::remove_all(fuzzing::scratchFolder() / "store");
  const std::filesystem::path file =
      fuzzing::writeScratchFile("store", "progress.db", data, size) / "progress.db";
  std::string error;
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::open(file, &error);
  if (!store) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  std::vector<std::string> keys = keysIn(file);
  keys.push_back("coins");
  for (const std::string& key : keys) {
    (void)store->getInt(key);
    (void)store->getFloat(key);
    (void)store->getString(key);
    (void)store->hasKey(key);
  }
  // A store that opened takes writes and reads them back.
  if (!store->setInt("coins", 7) || store->getInt("coins") != 7) __builtin_trap();
  if (!store->setString("name", "racer") || store->getString("name") != "racer") __builtin_trap();
  return 0;
}
