// The store as components use it, over a real database file: locked files and failed writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/services/Store.h"
#include "engine/store/KeyValueStore.h"
#include "support/FileSizeLimit.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// Another connection to the store file, as a tool in another process would hold one.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~OtherConnection() { sqlite3_close(db_); }
  bool exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  /// Takes the write lock and holds it (with a write of its own) until release().
  void holdLock() {
    ASSERT_TRUE(exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(exec("INSERT OR REPLACE INTO entries(key, kind, value) VALUES('tool', 0, 1)"));
  }
  void release() { ASSERT_TRUE(exec("COMMIT")); }
  /// The value column under `key` as the file holds it, as text; nullopt when missing.
  std::optional<std::string> inFile(const std::string& key) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM entries WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> found;
    if (sqlite3_step(s) == SQLITE_ROW)
      found = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return found;
  }

 private:
  sqlite3* db_ = nullptr;
};

class StoreTest : public testing::Test {
 protected:
  StoreTest() {
    test::resetProcessState();
    std::string error;
    database_ = KeyValueStore::open(file_, &error);
    EXPECT_NE(database_, nullptr) << error;
  }
  ~StoreTest() override { test::resetProcessState(); }
  void attach() { ASSERT_TRUE(Store::attach(database_.get())); }

  testing_support::ScratchFolder folder_{"skyway-store"};
  fs::path file_ = folder_ / "progress.db";
  std::unique_ptr<KeyValueStore> database_;
};

TEST_F(StoreTest, AttachingReadsWhatTheFileHolds) {
  const float payload = std::bit_cast<float>(0x7fc01234u);  // a NaN with a payload
  database_->setInt("cashin", 1234);
  database_->setFloat("volume", payload);
  database_->setFloat("pitch", -0.0f);
  database_->setString("name", "Skyway\nStunts");
  attach();
  EXPECT_EQ(Store::getInt("cashin"), 1234);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(Store::getFloat("volume")), 0x7fc01234u);
  EXPECT_TRUE(std::signbit(Store::getFloat("pitch")));
  EXPECT_EQ(Store::getString("name"), "Skyway\nStunts");
  // A key read as a type it does not hold gives that type's default, as the file does.
  EXPECT_EQ(Store::getFloat("cashin"), 0.0f);
  EXPECT_EQ(Store::getString("cashin"), "");
  EXPECT_EQ(Store::getInt("never"), 0);
}

TEST_F(StoreTest, WritesWhileAnotherConnectionHoldsTheLockReadBackAtOnceAndLandWhenItLetsGo) {
  attach();
  Store::setInt("cashin", 5);
  OtherConnection tool(file_);
  tool.holdLock();
  Store::setInt("cashin", 700);
  Store::setString("name", "Sky");
  Store::setInt("cashin", 800);  // the latest value of a key is the one that counts
  EXPECT_EQ(Store::getInt("cashin"), 800);
  EXPECT_EQ(Store::getString("name"), "Sky");
  EXPECT_EQ(Store::pendingWrites(), 2u);
  EXPECT_TRUE(Store::takeWriteFailures().empty()) << "a locked file is not a failure";

  Store::beginFrame();  // still locked: kept
  EXPECT_EQ(Store::pendingWrites(), 2u);
  tool.release();
  EXPECT_EQ(tool.inFile("cashin"), "5");
  Store::beginFrame();
  EXPECT_EQ(Store::pendingWrites(), 0u);
  EXPECT_EQ(tool.inFile("cashin"), "800");
  EXPECT_EQ(tool.inFile("name"), "Sky");
  EXPECT_EQ(tool.inFile("tool"), "1") << "the other connection's write stays too";
  EXPECT_TRUE(Store::takeWriteFailures().empty());
}

TEST_F(StoreTest, TheLastSaveReportsWhatALockThatIsNeverReleasedKeptOut) {
  attach();
  OtherConnection tool(file_);
  tool.holdLock();
  Store::setInt("level_number", 3);
  EXPECT_FALSE(Store::flush());
  std::vector<std::string> failures = Store::takeWriteFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("progress not saved (level_number): "), std::string::npos);
  EXPECT_NE(failures[0].find("locked"), std::string::npos) << failures[0];
  EXPECT_EQ(Store::getInt("level_number"), 3);
  tool.release();
  EXPECT_TRUE(Store::flush());
  EXPECT_EQ(tool.inFile("level_number"), "3");
}

TEST_F(StoreTest, AFailedWriteIsReportedOnceKeptForReadsAndTriedAgain) {
  attach();
  Store::setInt("coins", 1);
  {
    testing_support::FileSizeLimit full(1);  // no write to any file gets through
    Store::setInt("coins", 9);
    EXPECT_EQ(Store::getInt("coins"), 9);
    std::vector<std::string> failures = Store::takeWriteFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].rfind(
                  "progress not saved (coins): write failed in '" + file_.string() + "'", 0),
              0u)
        << failures[0];
    Store::beginFrame();
    EXPECT_TRUE(Store::takeWriteFailures().empty()) << "a retry that fails again stays quiet";
    Store::setInt("coins", 10);
    EXPECT_EQ(Store::takeWriteFailures().size(), 1u) << "a new write that fails is reported";
    EXPECT_EQ(Store::pendingWrites(), 1u);
  }
  Store::beginFrame();
  EXPECT_EQ(Store::pendingWrites(), 0u);
  EXPECT_EQ(OtherConnection(file_).inFile("coins"), "10");
}

}  // namespace
}  // namespace engine
