// Values in the store: rows of any kind number and any SQLite type under any key, as another
// tool or an older build may have left them, read as each type; and values of any text and
// bit pattern written and read back, which must come back unchanged.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <bit>
#include <cstring>

#include "FuzzSupport.h"
#include "engine/store/KeyValueStore.h"

namespace {

struct Files {
  std::filesystem::path file = fuzzing::scratchFolder() / "values" / "progress.db";
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::open(file);
  sqlite3* raw = nullptr;

  Files() {
    if (!store || sqlite3_open(file.c_str(), &raw) != SQLITE_OK) __builtin_trap();
  }
};

Files& files() {
  static Files* f = new Files;
  return *f;
}

/// Writes one row behind the store's back: key, kind and a value of a fuzzed SQLite type.
void writeRow(sqlite3* db, FuzzedDataProvider& input) {
  const std::string key = input.ConsumeRandomLengthString(32);
  const int kind = input.ConsumeIntegral<int>();
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)",
                         -1, &insert, nullptr) != SQLITE_OK)
    __builtin_trap();
  sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(insert, 2, kind);
  switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
      sqlite3_bind_int64(insert, 3, input.ConsumeIntegral<std::int64_t>());
      break;
    case 1:
      sqlite3_bind_double(insert, 3, input.ConsumeFloatingPoint<double>());
      break;
    case 2: {
      const std::string text = input.ConsumeRandomLengthString(64);
      sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    case 3: {
      const std::string blob = input.ConsumeRandomLengthString(64);
      sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      break;
    }
    default:
      sqlite3_bind_null(insert, 3);
  }
  sqlite3_step(insert);
  sqlite3_finalize(insert);
  engine::KeyValueStore& store = *files().store;
  (void)store.getInt(key);
  (void)store.getFloat(key);
  (void)store.getString(key);
  (void)store.hasKey(key);
}

/// Writes one value through the store and reads it back.
void roundTrip(engine::KeyValueStore& store, FuzzedDataProvider& input) {
  const std::string key = input.ConsumeRandomLengthString(32);
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: {
      const auto value = input.ConsumeIntegral<std::int32_t>();
      if (!store.setInt(key, value) || store.getInt(key) != value) __builtin_trap();
      break;
    }
    case 1: {
      const auto bits = input.ConsumeIntegral<std::uint32_t>();
      if (!store.setFloat(key, std::bit_cast<float>(bits)) ||
          std::bit_cast<std::uint32_t>(store.getFloat(key)) != bits)
        __builtin_trap();
      break;
    }
    default: {
      const std::string text = input.ConsumeRandomLengthString(256);
      if (!store.setString(key, text) || store.getString(key) != text) __builtin_trap();
    }
  }
  if (!store.hasKey(key)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Files& f = files();
  f.store->deleteAll();
  FuzzedDataProvider input(data, size);
  for (int step = 0; step < 8 && input.remaining_bytes() > 0; ++step) {
    if (input.ConsumeBool()) {
      writeRow(f.raw, input);
    } else {
      roundTrip(*f.store, input);
    }
  }
  return 0;
}
