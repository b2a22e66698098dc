/*
 * Exercises the key-value store on real SQLite files: typed values, deletion, a killed writer, and
 * files that are damaged or cannot be opened. Many tests write through one store, close it and
 * read through a second, so the answers come from the file and not from memory. Damage and
 * out-of-range values are put in while the store is closed, as raw bytes or through a separate
 * SQLite connection. Each test gets its own fixture, so no state passes between them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using TempFolder = testing_support::ScratchFolder;

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons below need. A file
// that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of this statement, so the bytes are in
  // the file before a store opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// Files in `folder` whose names start with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  // Directory order is unspecified, so callers count, search or sort the result and never rely on
  // its order.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

/// The damaged main files set aside in `folder`, without their -wal and -shm companions.
std::vector<fs::path> damagedStores(const fs::path& folder) {
  // The prefix also matches the companions, so they are dropped to leave one path per damaged
  // store. Tests that look for a log set aside call filesStartingWith directly.
  std::vector<fs::path> found = filesStartingWith(folder, "progress.db.damaged-");
  std::erase_if(found, [](const fs::path& path) {
    return path.string().ends_with("-wal") || path.string().ends_with("-shm");
  });
  return found;
}

class KeyValueStoreTest : public testing::Test {
 protected:
  // ASSERT macros need a void function, so a failed open is only recorded here and null is
  // returned; tests that go on to use the store check for null themselves.
  std::unique_ptr<KeyValueStore> openStore() {
    std::string error;
    auto store = KeyValueStore::open(file_, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }

  // Declared before file_, whose initializer uses it. A store local to a test body is closed
  // before the fixture, and this folder with it, is destroyed.
  TempFolder folder_;
  fs::path file_ = folder_.path() / "progress.db";
};

TEST_F(KeyValueStoreTest, KeysNeverWrittenReadAsDefaults) {
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->getInt("cashin"), 0);
  // Compared as bits because 0.0f == -0.0f is true, so a float comparison would accept either
  // sign.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("sound")), 0u);  // +0.0, not -0.0
  EXPECT_EQ(store->getString("GameId"), "");
  EXPECT_FALSE(store->hasKey("cashin"));
  EXPECT_TRUE(store->lastRecoveryNotice().empty());
  EXPECT_TRUE(store->lastError().empty());
}

// A key holds one value of one type. After 2.5f is replaced by the int 3, getFloat gives the
// default 0.0f, neither the old 2.5 nor a converted 3.0.
TEST_F(KeyValueStoreTest, WritingAnotherTypeReplacesTheValue) {
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->setFloat("k", 2.5f));
  ASSERT_TRUE(store->setInt("k", 3));
  EXPECT_EQ(store->getInt("k"), 3);
  EXPECT_EQ(store->getFloat("k"), 0.0f);
  EXPECT_EQ(store->getString("k"), "");

  ASSERT_TRUE(store->setString("k", "7"));
  EXPECT_EQ(store->getInt("k"), 0);  // a text is never parsed as a number
  EXPECT_EQ(store->getString("k"), "7");

  ASSERT_TRUE(store->setFloat("k", 1.5f));
  // Closes the store before the next line opens it again. Assignment alone would open the second
  // store while the first was still alive, since the right side is evaluated first.
  store.reset();
  store = openStore();
  EXPECT_EQ(store->getFloat("k"), 1.5f);
  EXPECT_EQ(store->getInt("k"), 0);
  EXPECT_EQ(store->getString("k"), "");
  EXPECT_TRUE(store->hasKey("k"));
}

TEST_F(KeyValueStoreTest, FloatsAndIntsComeBackBitForBitAfterReopening) {
  const std::vector<float> floats = {
      0.1f,
      -0.0f,
      1e-38f,  // below the smallest normal float
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(),
      -3.0e38f,
      16777217.0f,
      std::numeric_limits<float>::infinity(),
      std::bit_cast<float>(0x7fc12345u),  // a NaN with a payload
  };
  // Zero, both signs and both ends of the 32-bit range.
  const std::vector<std::int32_t> ints = {0, -1, 500, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()};
  {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    for (std::size_t i = 0; i < floats.size(); ++i) {
      ASSERT_TRUE(store->setFloat("f" + std::to_string(i), floats[i]));
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
      ASSERT_TRUE(store->setInt("i" + std::to_string(i), ints[i]));
    }
  }
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    // Bits are compared because a NaN never equals itself and -0.0f equals 0.0f, so a float
    // comparison would fail on the one and miss a lost sign on the other.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("f" + std::to_string(i))),
              std::bit_cast<std::uint32_t>(floats[i]))
        << "float " << floats[i];
  }
  for (std::size_t i = 0; i < ints.size(); ++i) {
    EXPECT_EQ(store->getInt("i" + std::to_string(i)), ints[i]);
  }
}

TEST_F(KeyValueStoreTest, HostileAndUnicodeKeysAreJustKeys) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes after the embedded NUL. Each key stores its index plus 100, so no
  // value equals the default 0 and no two are alike: "with\0nul" gets 106 and "with" 107. If keys
  // were cut at the NUL, the first would read back as 107.
  const std::vector<std::string> keys = {
      "'; DROP TABLE entries; --",
      "\" OR 1=1 --",
      "?1",
      "%",  // would match everything if a LIKE crept in
      "_",
      "",
      "with\0nul"s,
      "with",  // must not collide with the key above
      "Übersicht – café 日本",
      "\xF0\x9F\x9A\x97",  // a car emoji
  };
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(store->setInt(keys[i], static_cast<std::int32_t>(i) + 100)) << store->lastError();
  }
  // A bystander row: it would vanish if one of the keys were run as SQL or a delete reached too
  // far.
  ASSERT_TRUE(store->setString("plain", "still here"));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->getInt(keys[i]), static_cast<std::int32_t>(i) + 100) << "key " << keys[i];
  }
  EXPECT_FALSE(store->hasKey("wit"));
  // Taken as a LIKE pattern, "%" would delete every row, so the keys checked next must survive.
  ASSERT_TRUE(store->deleteKey("%"));
  EXPECT_FALSE(store->hasKey("%"));
  EXPECT_TRUE(store->hasKey("_"));
  EXPECT_EQ(store->getString("plain"), "still here");
}

TEST_F(KeyValueStoreTest, TextsKeepEveryByte) {
  using namespace std::string_literals;
  // The 200000-byte text is larger than any SQLite page can be, so it has to be split over several
  // pages and joined again on reading.
  const std::vector<std::string> values = {
      "",
      "Datenschutz: Übersicht – café 日本 \xF0\x9F\x9A\x97",
      "a\0b"s,
      std::string(200000, 'x'),
      "'); DELETE FROM entries; --",
  };
  {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) {
      ASSERT_TRUE(store->setString("t" + std::to_string(i), values[i]));
    }
  }
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(store->getString("t" + std::to_string(i)), values[i]) << "value " << i;
  }
  EXPECT_TRUE(store->hasKey("t0"));  // an empty text is still a value
}

TEST_F(KeyValueStoreTest, DeletingRemovesOnlyWhatWasAsked) {
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->setInt("compare", 3));
  // "compare" is a prefix of this key, so a delete that matched more than the exact key would take
  // both.
  ASSERT_TRUE(store->setInt("compare2", 5));
  ASSERT_TRUE(store->deleteKey("compare"));
  // Deleting a key that does not exist counts as success.
  ASSERT_TRUE(store->deleteKey("never-written"));
  EXPECT_FALSE(store->hasKey("compare"));
  EXPECT_EQ(store->getInt("compare"), 0);
  EXPECT_EQ(store->getInt("compare2"), 5);

  ASSERT_TRUE(store->deleteAll());
  EXPECT_FALSE(store->hasKey("compare2"));
  // The store stays usable after deleteAll. Reopening then shows that both the deletion and this
  // later write reached the file.
  ASSERT_TRUE(store->setInt("First", 1));
  store.reset();
  store = openStore();
  EXPECT_EQ(store->getInt("First"), 1);
  EXPECT_FALSE(store->hasKey("compare2"));
}

TEST_F(KeyValueStoreTest, CreatesMissingFolders) {
  const fs::path nested = folder_.path() / "a" / "b" / "progress.db";
  std::string error;
  auto store = KeyValueStore::open(nested, &error);
  ASSERT_NE(store, nullptr) << error;
  ASSERT_TRUE(store->setInt("x", 1));
  EXPECT_TRUE(fs::is_regular_file(nested));
}

TEST_F(KeyValueStoreTest, AKilledProcessLosesNothingItWrote) {
  constexpr int kKeys = 200;
  // No store is open in the parent at this point: an SQLite connection must not be carried across
  // a fork.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No gtest macros here: the child only writes and then dies without closing anything.
    auto store = KeyValueStore::open(file_);
    // _exit skips the exit handlers and destructors the child inherited from the test program. The
    // code, 2 for a failed open and 3 for a failed write, appears in the parent's message.
    if (store == nullptr) _exit(2);
    for (int i = 0; i < kKeys; ++i) {
      const std::string n = std::to_string(i);
      if (!store->setInt("i" + n, i) || !store->setFloat("f" + n, 0.1f * static_cast<float>(i)) ||
          !store->setString("s" + n, "text " + n)) {
        _exit(3);
      }
    }
    // SIGKILL cannot be caught, so the store's destructor never runs and the log is not folded
    // into the main file.
    kill(getpid(), SIGKILL);
    _exit(4);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // The writes were never checkpointed into the main file: they live only in the log, which
  // is the path a crash takes.
  ASSERT_GT(fs::file_size(fs::path(file_.string() + "-wal")), 0u);

  auto store = openStore();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->lastRecoveryNotice().empty());
  for (int i = 0; i < kKeys; ++i) {
    const std::string n = std::to_string(i);
    ASSERT_EQ(store->getInt("i" + n), i);
    // Exact equality holds because the expected value comes from the same float expression that
    // the child stored.
    ASSERT_EQ(store->getFloat("f" + n), 0.1f * static_cast<float>(i));
    ASSERT_EQ(store->getString("s" + n), "text " + n);
  }
}

// One way to damage a store. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores; apply is a plain function pointer, so its lambdas cannot
// capture.
struct Damage {
  const char* name;
  /// Turns the sound store at `file` (holding a few keys, closed) into a damaged one.
  void (*apply)(const fs::path& file);
};

// Adds the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class DamagedStoreTest : public KeyValueStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideAndAFreshStoreStarts) {
  {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(store->setString("k" + std::to_string(i), "value"));
  }
  ASSERT_FALSE(fs::exists(file_.string() + "-wal"));  // a clean close folds the log in
  GetParam().apply(file_);
  // Read after the damage and before the open, which moves the file away, so the copy set aside
  // can be compared with it.
  const std::string damagedBytes = readBytes(file_);

  auto store = openStore();
  ASSERT_NE(store, nullptr);
  const std::string& notice = store->lastRecoveryNotice();
  EXPECT_NE(notice.find(file_.string()), std::string::npos) << notice;
  EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;

  const auto aside = damagedStores(folder_.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0]), damagedBytes);  // set aside untouched, never emptied
  // The notice has to name both the original path and the place where the damaged file now lies.
  EXPECT_NE(notice.find(aside[0].string()), std::string::npos) << notice;

  EXPECT_FALSE(store->hasKey("k1"));
  ASSERT_TRUE(store->setInt("cashin", 500));
  store.reset();
  store = openStore();
  EXPECT_EQ(store->getInt("cashin"), 500);
  // Recovery is reported by the open that did it; the next open finds a sound store and has
  // nothing to tell.
  EXPECT_TRUE(store->lastRecoveryNotice().empty());
}

// Opening for both in and out keeps the existing contents, where out alone would truncate them.
// Offset 16 with 32 bytes changes bytes 16 to 47; offset 4096 + 8 with 3000 bytes changes 4104 to
// 7103.
void overwrite(const fs::path& file, std::size_t offset, const std::string& bytes) {
  std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
  stream.seekp(static_cast<std::streamoff>(offset));
  stream << bytes;
}

/// Runs `sql` on the closed store file through a connection of its own.
void alterSchema(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
  sqlite3_free(message);
  // Closing the last connection folds any log into the main file, so the test that reads the file
  // next sees the altered schema in it.
  sqlite3_close(db);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStoreTest,
    testing::Values(
        Damage{"NotADatabase",
               [](const fs::path& file) { writeBytes(file, "this is not a database\n"); }},
        // The magic text survives but the page size and format bytes after it are nonsense.
        Damage{"BrokenHeader",
               [](const fs::path& file) { overwrite(file, 16, std::string(32, '\xee')); }},
        // The header is sound; a page of the table is garbage.
        Damage{"BrokenPage",
               [](const fs::path& file) { overwrite(file, 4096 + 8, std::string(3000, '\x5a')); }},
        // Sound databases whose schema would refuse the store's writes once it had opened.
        Damage{"TableOfAnotherShape",
               [](const fs::path& file) {
                 // The extra column is NOT NULL and has no default, so an insert that gives only
                 // key, kind and value is refused.
                 alterSchema(file,
                             "DROP TABLE entries; CREATE TABLE entries(key TEXT PRIMARY KEY NOT "
                             "NULL, kind INTEGER NOT NULL, extra NOT NULL, value) WITHOUT ROWID");
               }},
        Damage{"TriggerRefusingWrites",
               [](const fs::path& file) {
                 alterSchema(file,
                             "CREATE TRIGGER no BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, "
                             "'no'); END");
               }},
        Damage{"UniqueIndex",
               [](const fs::path& file) {
                 // Creating a unique index fails if rows already share a kind, so all but k1 are
                 // deleted first. Afterwards a second key of the same kind would be refused.
                 alterSchema(file,
                             "DELETE FROM entries WHERE key <> 'k1'; "
                             "CREATE UNIQUE INDEX one_per_kind ON entries(kind)");
               }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, DamagedFileIsSetAsideWithItsLog) {
  writeBytes(file_, std::string(4096, '\x01'));
  writeBytes(file_.string() + "-wal", "leftover log");
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  // damagedStores would filter out the very -wal file this test is after, so the unfiltered search
  // is used.
  const auto aside = filesStartingWith(folder_.path(), "progress.db.damaged-");
  const auto log = std::find_if(aside.begin(), aside.end(), [](const fs::path& path) {
    return path.string().ends_with("-wal");
  });
  ASSERT_NE(log, aside.end());
  EXPECT_EQ(readBytes(*log), "leftover log");
}

TEST_F(KeyValueStoreTest, SecondDamageInTheSameSecondDoesNotOverwriteTheFirst) {
  for (const char* garbage : {"first garbage", "second garbage"}) {
    writeBytes(file_, garbage);
    // The returned store is a temporary and closes at the end of this statement, so the next
    // round's garbage replaces the fresh file of a store no longer open.
    ASSERT_NE(openStore(), nullptr);
  }
  std::vector<std::string> contents;
  for (const auto& path : damagedStores(folder_.path())) {
    contents.push_back(readBytes(path));
  }
  // Sorted because the files come in no fixed order.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(KeyValueStoreTest, UnusablePlacesFailClearlyAndTouchNothing) {
  // A regular file cannot serve as a folder, so the store's folder can be neither found nor
  // created here. The error has to name this path.
  const fs::path blocker = folder_.path() / "blocker";
  writeBytes(blocker, "a file where the folder should be");
  std::string error;
  EXPECT_EQ(KeyValueStore::open(blocker / "progress.db", &error), nullptr);
  EXPECT_NE(error.find(blocker.string()), std::string::npos) << error;

  // A folder where the file should be is not a damaged store: nothing may be renamed.
  fs::create_directory(file_);
  // Cleared so that the message of the first failed open cannot satisfy the check on the second.
  error.clear();
  EXPECT_EQ(KeyValueStore::open(file_, &error), nullptr);
  EXPECT_NE(error.find(file_.string()), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_TRUE(filesStartingWith(folder_.path(), "progress.db.damaged-").empty());
}

TEST_F(KeyValueStoreTest, UnreadableFolderFailsClearly) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const fs::path locked = folder_.path() / "locked";
  fs::create_directory(locked);
  { ASSERT_NE(KeyValueStore::open(locked / "progress.db"), nullptr); }
  // The folder holds a sound store by now, so only the missing permissions can make the next open
  // fail. That must not be mistaken for damage.
  fs::permissions(locked, fs::perms::none);
  std::string error;
  EXPECT_EQ(KeyValueStore::open(locked / "progress.db", &error), nullptr);
  EXPECT_NE(error.find((locked / "progress.db").string()), std::string::npos) << error;
  // Permissions come back before the listing below, which could not read the folder without them,
  // and so that the scratch folder can be removed.
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_TRUE(filesStartingWith(locked, "progress.db.damaged-").empty());
}

TEST_F(KeyValueStoreTest, ACompanionThatIsNoFileIsRefusedAtOpenLikeAReadOnlyFile) {
  { ASSERT_NE(openStore(), nullptr); }
  for (const char* companion : {"-shm", "-wal"}) {
    fs::path in_the_way = file_;
    in_the_way += companion;
    // Does nothing if the companion is absent, as it is after a clean close; a leftover file would
    // make create_directory fail.
    fs::remove(in_the_way);
    fs::create_directory(in_the_way);
    std::string error;
    EXPECT_EQ(KeyValueStore::open(file_, &error), nullptr) << companion;
    EXPECT_NE(error.find("not a file"), std::string::npos) << companion << ": " << error;
    EXPECT_TRUE(filesStartingWith(folder_.path(), "progress.db.damaged-").empty()) << companion;
    // Clears the way for the next companion, and for the last open, which shows that the store
    // itself came through the refusals.
    fs::remove(in_the_way);
  }
  EXPECT_NE(openStore(), nullptr);
}

TEST_F(KeyValueStoreTest, StoredIntegersTooBigForTheGameReadAsTheNearestItHas) {
  {
    auto store = openStore();
    ASSERT_TRUE(store->set("coins", std::int32_t{5}));
  }
  // Values beyond 32 bits are clamped, not cut: 4294967298 is 2^32 + 2, so keeping the low 32 bits
  // would give a believable 2, while the expected answer is 2147483647. The last two cases fit and
  // come back unchanged.
  struct Case {
    long long stored;
    std::int32_t read;
  } cases[] = {{99999999999LL, std::numeric_limits<std::int32_t>::max()},
               {4294967298LL, std::numeric_limits<std::int32_t>::max()},
               {-99999999999LL, std::numeric_limits<std::int32_t>::min()},
               {2147483647LL, 2147483647},
               {-7, -7}};
  for (const Case& c : cases) {
    // Written through plain SQLite because the store's own setters take 32-bit integers. The
    // connection is closed before the store opens, and the store closes at the end of each pass.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    std::string sql =
        "UPDATE entries SET value = " + std::to_string(c.stored) + " WHERE key = 'coins'";
    char* why = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &why), SQLITE_OK) << (why ? why : "");
    sqlite3_free(why);
    sqlite3_close(db);
    auto store = openStore();
    EXPECT_EQ(store->getInt("coins"), c.read) << c.stored;
    std::map<std::string, KeyValueStore::Value, std::less<>> all;
    ASSERT_TRUE(store->readAll(&all));
    // readAll must clamp as getInt does. std::get throws if the entry holds another type, so this
    // also checks that it was read as an integer.
    EXPECT_EQ(std::get<std::int32_t>(all["coins"]), c.read) << c.stored;
  }
}

}  // namespace
}  // namespace engine
