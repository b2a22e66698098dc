#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent key-value store the game keeps its progress and settings in: 32-bit signed
/// integers, 32-bit floats and UTF-8 texts by text key, in one SQLite file
/// (the app passes `<data-dir>/progress.db`).
///
/// Behaviour the game relies on:
/// - A key never written reads as 0, 0.0f or "".
/// - A key holds one type at a time. Writing another type replaces the old value, and reading
///   a key as a type it does not hold yields that type's default: after setFloat("k", 2.5f)
///   then setInt("k", 3), getFloat("k") is 0.0f and getInt("k") is 3. The engine the game was
///   written against behaves this way, and the game never reads a key as two types.
/// - Floats come back bit for bit (0.1f, -0.0f, denormals, NaN payloads), because the 32-bit
///   pattern is stored rather than a decimal or a double.
/// - Every write is committed before it returns. The file runs in WAL mode with
///   synchronous=NORMAL: a process that is killed at any point loses nothing it wrote before;
///   a power cut may lose the last few writes, which costs a player at most a level's coins.
/// - Keys come from outside (scene data, the ad backend) and only ever reach SQL as bound
///   parameters.
/// - While another connection holds the file's write lock, a write waits at most the busy
///   timeout (kOpenBusyTimeoutMilliseconds until setBusyTimeout() changes it) and then fails
///   with lastFailureWasBusy() set; engine::Store keeps such writes and tries them again.
///
/// One store per file per process, used from the main thread only; it holds no locks.
class KeyValueStore {
 public:
  /// A stored value of any of the three types.
  using Value = std::variant<std::int32_t, float, std::string>;
  /// How long open() waits for another connection (a tool inspecting the file) to let go.
  static constexpr int kOpenBusyTimeoutMilliseconds = 2000;

  /// Opens or creates the store file, creating its folder when missing. A damaged file (not a
  /// database, a broken header, a failed integrity check) is renamed aside to
  /// `<name>.damaged-<UTC timestamp>` with its -wal and -shm companions, and a fresh empty
  /// store is started; lastRecoveryNotice() then says what happened. Returns null, with a
  /// reason naming the file or folder in `error` when given, when the store cannot be opened
  /// at all (unreadable folder, a file where the folder should be, disk errors).
  static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file,
                                             std::string* error = nullptr);

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// The integer under `key`, or 0 when the key is missing or holds another type.
  std::int32_t getInt(std::string_view key);
  /// The float under `key`, or 0.0f when the key is missing or holds another type.
  float getFloat(std::string_view key);
  /// The text under `key`, or "" when the key is missing or holds another type.
  std::string getString(std::string_view key);

  /// Writes an integer, replacing whatever the key held. Returns false (and sets lastError())
  /// when the write could not be committed; the game itself ignores this.
  bool setInt(std::string_view key, std::int32_t value);
  /// Writes a float, replacing whatever the key held; see setInt().
  bool setFloat(std::string_view key, float value);
  /// Writes a text, replacing whatever the key held; see setInt().
  bool setString(std::string_view key, std::string_view value);

  /// Writes a value of any type; see setInt().
  bool set(std::string_view key, const Value& value);
  /// Every entry, by key, into `entries`; false (and lastError()) when they cannot be read.
  bool readAll(std::map<std::string, Value, std::less<>>* entries);

  /// How long later reads and writes wait for a lock another connection holds before they
  /// fail (milliseconds; 0: they fail at once).
  void setBusyTimeout(int milliseconds);
  /// Whether the last failed write failed only because another connection held the lock,
  /// so that trying again later can succeed.
  bool lastFailureWasBusy() const { return lastFailureBusy_; }

  /// Whether the key holds a value of any type.
  bool hasKey(std::string_view key);
  /// Removes the key; removing a missing key is not an error.
  bool deleteKey(std::string_view key);
  /// Removes every key. Meant for tools and tests; the game never clears its progress.
  bool deleteAll();

  /// The file this store lives in.
  const std::filesystem::path& file() const { return file_; }
  /// What open() did about a damaged file, for the app to log; empty when it found none.
  const std::string& lastRecoveryNotice() const { return recoveryNotice_; }
  /// The reason the last failed read or write gave; empty while nothing has failed.
  const std::string& lastError() const { return lastError_; }

 private:
  /// The kind column's values; they are stored in the file, so never renumber them.
  enum class Kind : std::int32_t { kInt = 0, kFloat = 1, kText = 2 };

  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  KeyValueStore(std::filesystem::path file, sqlite3* db);

  /// Binds the key to `statement`'s first parameter, runs it to completion and resets it.
  bool write(sqlite3_stmt* statement, std::string_view key);
  bool writeNumber(std::string_view key, Kind kind, std::int64_t value);
  /// The kind the key holds, leaving `select_` on its row for the caller to read the value
  /// from (and reset); nullopt when the key is missing or the read failed.
  std::optional<Kind> findKey(std::string_view key);
  void noteError(const char* what, int code);
  /// The value in `column` of the statement's row, read as `kind`; nullopt for a kind this
  /// build does not know.
  static std::optional<Value> columnValue(sqlite3_stmt* statement, Kind kind, int column);
  /// The value under `key` when it holds `kind`, else T's default.
  template <class T>
  T read(std::string_view key, Kind kind);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  Statement select_;
  Statement upsert_;
  Statement delete_;
  Statement deleteAll_;
  std::string recoveryNotice_;
  std::string lastError_;
  bool lastFailureBusy_ = false;
};

}  // namespace engine
