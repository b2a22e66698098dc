#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <ctime>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
/// The table as SQLite keeps its definition (without "IF NOT EXISTS").
constexpr std::string_view kTableAsStored =
    "CREATE TABLE entries("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT kind, value FROM entries WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM entries";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM entries";

/// Puts a statement back to its unbound, unstepped state when a read or write is done, so the
/// cached statements never hold a read transaction open between calls.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

/// Binds a text without copying it. SQLITE_STATIC is safe because every caller steps and
/// clears the statement before the text goes away. An empty view may carry a null pointer,
/// which SQLite would take for SQL NULL, so it is pointed at a real empty text instead.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.empty() ? "" : text.data();
  sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

enum class OpenOutcome { kOpened, kDamaged, kFailed };

/// Codes that mean the file itself is bad, as opposed to the folder or the disk.
bool isDamageCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

/// Runs `sql` and classifies a failure. `reason` gets SQLite's own words.
OpenOutcome execute(sqlite3* db, const char* sql, std::string* reason) {
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (code == SQLITE_OK) return OpenOutcome::kOpened;
  *reason = message != nullptr ? message : sqlite3_errstr(code);
  sqlite3_free(message);
  return isDamageCode(code) ? OpenOutcome::kDamaged : OpenOutcome::kFailed;
}

/// The first row of PRAGMA integrity_check is "ok" for a sound file and otherwise names the
/// first problems found (three are plenty for a log line). The progress file is a few kilobytes, so
/// checking it whole on every start costs next to nothing.
OpenOutcome checkIntegrity(sqlite3* db, std::string* reason) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, "PRAGMA integrity_check(3)", -1, &raw, nullptr);
  if (code != SQLITE_OK) {
    *reason = sqlite3_errmsg(db);
    return isDamageCode(code) ? OpenOutcome::kDamaged : OpenOutcome::kFailed;
  }
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
  code = sqlite3_step(raw);
  if (code != SQLITE_ROW) {
    *reason = sqlite3_errmsg(db);
    return isDamageCode(code) ? OpenOutcome::kDamaged : OpenOutcome::kFailed;
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  std::string text = verdict != nullptr ? verdict : "";
  if (text == "ok") return OpenOutcome::kOpened;
  std::replace(text.begin(), text.end(), '\n', ' ');  // the notice is logged as one line
  *reason = "integrity check failed: " + text;
  return OpenOutcome::kDamaged;
}

/// A sound database is a store only when it holds the one table as made here and nothing
/// else: another shape of the table (an extra NOT NULL column), an index or a trigger could
/// refuse every write after the store opened, and each save would then fail. Such a file is
/// treated as damaged, so it is kept aside and a working store starts.
OpenOutcome checkSchema(sqlite3* db, std::string* reason) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master", -1, &raw, nullptr) != SQLITE_OK) {
    *reason = sqlite3_errmsg(db);
    return OpenOutcome::kFailed;
  }
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
  int objects = 0;
  bool onlyOurs = true;
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    ++objects;
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (sql == nullptr || kTableAsStored != sql) onlyOurs = false;
  }
  if (code != SQLITE_DONE) {
    *reason = sqlite3_errmsg(db);
    return isDamageCode(code) ? OpenOutcome::kDamaged : OpenOutcome::kFailed;
  }
  if (objects == 1 && onlyOurs) return OpenOutcome::kOpened;
  *reason = "it holds tables, indexes or triggers other than the store's own";
  return OpenOutcome::kDamaged;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

/// Takes the write lock once and lets it go: a store that opens but cannot be written would
/// lose every save of the run without a word. A lock held by another process says nothing
/// either way, so it passes.
OpenOutcome checkWritable(sqlite3* db, std::string* reason) {
  const int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return OpenOutcome::kOpened;
  }
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return OpenOutcome::kOpened;
  *reason = std::string("it cannot be written (") + sqlite3_errmsg(db) + ")";
  return OpenOutcome::kFailed;
}

/// Opens the file and makes sure it is a sound store. On anything but kOpened, `*db` is closed
/// and null.
OpenOutcome connect(const fs::path& file, sqlite3** db, std::string* reason) {
  // A folder (or anything but a file) where the journal's companions go would let the file
  // open and then refuse every write: refused here, as a read-only file is.
  for (const char* companion : {"-wal", "-shm"}) {
    std::error_code error;
    const fs::path path = withSuffix(file, companion);
    const fs::file_status status = fs::symlink_status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      *reason = quoted(path) + " is in the way (it is not a file)";
      *db = nullptr;
      return OpenOutcome::kFailed;
    }
  }
  const int code =
      sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  OpenOutcome outcome = OpenOutcome::kOpened;
  if (code != SQLITE_OK) {
    *reason = *db != nullptr ? sqlite3_errmsg(*db) : sqlite3_errstr(code);
    outcome = OpenOutcome::kFailed;
  } else if (sqlite3_db_readonly(*db, "main") == 1) {
    // SQLite quietly falls back to read-only; the game would then lose every write.
    *reason = "the file is read-only";
    outcome = OpenOutcome::kFailed;
  } else {
    sqlite3_busy_timeout(*db, KeyValueStore::kOpenBusyTimeoutMilliseconds);
    // Closing a connection normally deletes the -wal file, even when the main file turned out
    // to be garbage; that log may hold the player's latest progress, so keep it until the
    // file is known to be sound and a damaged one can be set aside whole.
    int keepLog = 1;
    sqlite3_file_control(*db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    // The first statement is the first real read of the header, so a file that is not a
    // database shows up here.
    outcome = execute(*db, "PRAGMA journal_mode=WAL", reason);
    if (outcome == OpenOutcome::kOpened) outcome = checkIntegrity(*db, reason);
    if (outcome == OpenOutcome::kOpened) {
      outcome = execute(*db, "PRAGMA synchronous=NORMAL", reason);
    }
    if (outcome == OpenOutcome::kOpened) outcome = execute(*db, kCreateTable, reason);
    if (outcome == OpenOutcome::kOpened) outcome = checkSchema(*db, reason);
    if (outcome == OpenOutcome::kOpened) outcome = checkWritable(*db, reason);
    if (outcome == OpenOutcome::kOpened) {
      keepLog = 0;
      sqlite3_file_control(*db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    }
  }
  if (outcome != OpenOutcome::kOpened) {
    sqlite3_close(*db);
    *db = nullptr;
  }
  return outcome;
}

std::string utcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

/// Renames the damaged file and its journal companions to `<name>.damaged-<UTC timestamp>`,
/// counting up when a file of that name is already there (two damaged starts in one second).
/// Nothing is ever deleted: the player's progress may still be rescued by hand.
bool setAside(const fs::path& file, fs::path* aside, std::string* reason) {
  const std::string stamp = ".damaged-" + utcTimestamp();
  *aside = withSuffix(file, stamp);
  std::error_code ignored;
  for (int attempt = 2; fs::exists(*aside, ignored); ++attempt) {
    *aside = withSuffix(file, stamp + "-" + std::to_string(attempt));
  }
  for (const char* companion : {"", "-wal", "-shm"}) {
    const fs::path from = withSuffix(file, companion);
    std::error_code error;
    if (!fs::exists(from, error)) continue;
    fs::rename(from, withSuffix(*aside, companion), error);
    if (error) {
      *reason = "could not rename " + quoted(from) + " aside: " + error.message();
      return false;
    }
  }
  return true;
}

}  // namespace

void KeyValueStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& file, std::string* error) {
  auto fail = [&](const std::string& reason) -> std::unique_ptr<KeyValueStore> {
    if (error != nullptr) *error = reason;
    return nullptr;
  };

  const fs::path folder = file.parent_path();
  if (!folder.empty()) {
    std::error_code code;
    fs::create_directories(folder, code);
    if (code || !fs::is_directory(folder, code)) {
      return fail("cannot create the store folder " + quoted(folder) + ": " +
                  (code ? code.message() : "a file of that name is in the way"));
    }
  }

  sqlite3* db = nullptr;
  std::string reason;
  std::string notice;
  OpenOutcome outcome = connect(file, &db, &reason);
  if (outcome == OpenOutcome::kDamaged) {
    fs::path aside;
    std::string renameReason;
    if (!setAside(file, &aside, &renameReason)) {
      return fail("store file " + quoted(file) + " is damaged (" + reason + ") and " +
                  renameReason);
    }
    notice = "store file " + quoted(file) + " was damaged (" + reason + "); it was set aside as " +
             quoted(aside) + " and an empty store was started";
    outcome = connect(file, &db, &reason);
  }
  if (outcome != OpenOutcome::kOpened) {
    return fail("cannot open store file " + quoted(file) + ": " + reason);
  }

  std::unique_ptr<KeyValueStore> store(new KeyValueStore(file, db));
  store->recoveryNotice_ = std::move(notice);
  auto prepare = [&](const char* sql, Statement* statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement->reset(raw);
    return code == SQLITE_OK;
  };
  if (!prepare(kSelect, &store->select_) || !prepare(kUpsert, &store->upsert_) ||
      !prepare(kDelete, &store->delete_) || !prepare(kDeleteAll, &store->deleteAll_)) {
    // The file is sound but holds an "entries" table of some other shape.
    return fail("cannot use store file " + quoted(file) + ": " + sqlite3_errmsg(db));
  }
  return store;
}

KeyValueStore::KeyValueStore(fs::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

KeyValueStore::~KeyValueStore() {
  // Statements must be finalized before the connection closes, or the close is refused.
  select_.reset();
  upsert_.reset();
  delete_.reset();
  deleteAll_.reset();
  sqlite3_close(db_);
}

void KeyValueStore::noteError(const char* what, int code) {
  lastError_ = std::string(what) + " in " + quoted(file_) + ": " + sqlite3_errmsg(db_);
  const int primary = code & 0xff;
  lastFailureBusy_ = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void KeyValueStore::setBusyTimeout(int milliseconds) {
  sqlite3_busy_timeout(db_, milliseconds);
}

std::optional<KeyValueStore::Kind> KeyValueStore::findKey(std::string_view key) {
  sqlite3_stmt* statement = select_.get();
  bindText(statement, 1, key);
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) return static_cast<Kind>(sqlite3_column_int(statement, 0));
  if (code != SQLITE_DONE) noteError("read failed", code);
  return std::nullopt;
}

std::optional<KeyValueStore::Value> KeyValueStore::columnValue(sqlite3_stmt* statement, Kind kind,
                                                               int column) {
  if (kind == Kind::kInt) {
    // Written by a hand or a tool, a value may not fit the game's integers: it reads as the
    // nearest one that does, never wrapped round to some other number.
    const sqlite3_int64 stored = sqlite3_column_int64(statement, column);
    return static_cast<std::int32_t>(
        std::clamp<sqlite3_int64>(stored, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()));
  }
  if (kind == Kind::kFloat) {
    const auto bits = static_cast<std::uint32_t>(sqlite3_column_int64(statement, column));
    return std::bit_cast<float>(bits);
  }
  if (kind != Kind::kText) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

template <class T>
T KeyValueStore::read(std::string_view key, Kind kind) {
  ResetOnExit reset{select_.get()};
  if (findKey(key) != kind) return T{};
  return std::get<T>(*columnValue(select_.get(), kind, 1));
}

std::int32_t KeyValueStore::getInt(std::string_view key) {
  return read<std::int32_t>(key, Kind::kInt);
}

float KeyValueStore::getFloat(std::string_view key) {
  return read<float>(key, Kind::kFloat);
}

std::string KeyValueStore::getString(std::string_view key) {
  return read<std::string>(key, Kind::kText);
}

bool KeyValueStore::hasKey(std::string_view key) {
  ResetOnExit reset{select_.get()};
  return findKey(key).has_value();
}

bool KeyValueStore::write(sqlite3_stmt* statement, std::string_view key) {
  ResetOnExit reset{statement};
  bindText(statement, 1, key);
  // Each statement is its own transaction, so it is committed when step returns.
  const int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) return true;
  noteError("write failed", code);
  return false;
}

bool KeyValueStore::writeNumber(std::string_view key, Kind kind, std::int64_t value) {
  sqlite3_bind_int(upsert_.get(), 2, static_cast<int>(kind));
  sqlite3_bind_int64(upsert_.get(), 3, value);
  return write(upsert_.get(), key);
}

bool KeyValueStore::setInt(std::string_view key, std::int32_t value) {
  return writeNumber(key, Kind::kInt, value);
}

bool KeyValueStore::setFloat(std::string_view key, float value) {
  // The bit pattern, not a REAL: a double would round-trip too, but NaN payloads and the
  // "is it really the same float" question disappear when the store never converts at all.
  return writeNumber(key, Kind::kFloat, std::bit_cast<std::uint32_t>(value));
}

bool KeyValueStore::setString(std::string_view key, std::string_view value) {
  sqlite3_bind_int(upsert_.get(), 2, static_cast<int>(Kind::kText));
  bindText(upsert_.get(), 3, value);
  return write(upsert_.get(), key);
}

bool KeyValueStore::deleteKey(std::string_view key) {
  return write(delete_.get(), key);
}

bool KeyValueStore::deleteAll() {
  ResetOnExit reset{deleteAll_.get()};
  const int code = sqlite3_step(deleteAll_.get());
  if (code == SQLITE_DONE) return true;
  noteError("clearing failed", code);
  return false;
}

bool KeyValueStore::set(std::string_view key, const Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return setInt(key, *i);
  if (const auto* f = std::get_if<float>(&value)) return setFloat(key, *f);
  return setString(key, std::get<std::string>(value));
}

bool KeyValueStore::readAll(std::map<std::string, Value, std::less<>>* entries) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db_, kSelectAll, -1, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) {
    noteError("read failed", code);
    return false;
  }
  entries->clear();
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(raw, 0));
    std::optional<Value> value = columnValue(raw, static_cast<Kind>(sqlite3_column_int(raw, 1)), 2);
    // A kind this build does not know is left alone, as the typed reads leave it.
    if (value) (*entries)[std::string(key ? key : "", size)] = std::move(*value);
  }
  if (code == SQLITE_DONE) return true;
  noteError("read failed", code);
  return false;
}

}  // namespace engine
