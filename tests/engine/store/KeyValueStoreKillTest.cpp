#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <thread>

#include "engine/store/KeyValueStore.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// What the writing process tells the test about each write, through a pipe (one record is
/// far below PIPE_BUF, so records never interleave or tear).
struct WriteRecord {
  enum Kind : std::int32_t { kAcknowledged = 0, kBusy = 1, kFailed = 2 };
  std::int32_t round = 0, index = 0;
  Kind kind = kAcknowledged;
  /// How long the write took, ms.
  float milliseconds = 0;
};

/// The value written under a key: long enough that a capped file fills within a round.
std::string valueFor(int round, int index) {
  return "round " + std::to_string(round) + " write " + std::to_string(index) + " " +
         std::string(static_cast<std::size_t>(200 + index % 300), 'v');
}

std::string keyFor(int round, int index) {
  return "r" + std::to_string(round) + "." + std::to_string(index);
}

/// The writing process: writes until it is killed, with the game's frame wait for the lock,
/// reporting each write. Uses no gtest macros: it only ever dies by the signal.
[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int fd, rlim_t fileLimit) {
  if (fileLimit) {
    // As the game does: a file-size limit fails the write that crosses it instead of
    // killing the process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{fileLimit, fileLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
  }
  auto store = KeyValueStore::open(file);
  if (store == nullptr) _exit(3);
  store->setBusyTimeout(4);  // engine::Store's wait within a frame
  for (int i = 0;; ++i) {
    const auto start = Clock::now();
    const bool written = store->setString(keyFor(round, i), valueFor(round, i));
    WriteRecord record;
    record.round = round;
    record.index = i;
    record.kind = written                       ? WriteRecord::kAcknowledged
                  : store->lastFailureWasBusy() ? WriteRecord::kBusy
                                                : WriteRecord::kFailed;
    record.milliseconds = std::chrono::duration<float, std::milli>(Clock::now() - start).count();
    if (write(fd, &record, sizeof record) != static_cast<ssize_t>(sizeof record)) _exit(4);
  }
}

/// The other process: holds the file's write lock for long stretches, as a tool keeping a
/// write transaction open would, and lets go briefly between them.
[[noreturn]] void holdTheLock(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(5);
  sqlite3_busy_timeout(db, 2000);
  for (;;) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

std::string integrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    answer = "no answer";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return answer;
}

struct Fault {
  const char* name;
  bool contention;
  /// The writer's file-size limit, bytes (0: none).
  rlim_t fileLimit;
};

void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.name;
}

class KilledUnderFaultTest : public testing::TestWithParam<Fault> {
 protected:
  testing_support::ScratchFolder folder_{"skyway-store-kill"};
  fs::path file_ = folder_.path() / "progress.db";
};

TEST_P(KilledUnderFaultTest, KeepsEveryAcknowledgedWriteAndStaysIntact) {
  const Fault& fault = GetParam();
  {  // The file exists before the lock holder opens it.
    auto store = KeyValueStore::open(file_);
    ASSERT_NE(store, nullptr);
  }
  std::map<std::string, std::string> acknowledged;
  int busy = 0, failed = 0;
  float longestMs = 0;
  // Each round's writer is killed after a different time, so the kills land at different
  // points of a write, of a lock wait and of the file's growth.
  const int killAfterMs[] = {350, 620, 290, 900, 460, 730};
  for (int round = 0; round < static_cast<int>(std::size(killAfterMs)); ++round) {
    pid_t holder = -1;
    if (fault.contention) {
      holder = fork();
      ASSERT_NE(holder, -1);
      if (holder == 0) holdTheLock(file_);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t writer = fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
      close(fds[0]);
      writeUntilKilled(file_, round, fds[1], fault.fileLimit);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs[round]));
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status))
        << fault.name << ": writer exited with " << WEXITSTATUS(status);
    if (holder > 0) {
      kill(holder, SIGKILL);
      ASSERT_EQ(waitpid(holder, &status, 0), holder);
    }
    // Every record written before the kill, the last acknowledged write's included.
    WriteRecord record;
    while (read(fds[0], &record, sizeof record) == static_cast<ssize_t>(sizeof record)) {
      longestMs = std::max(longestMs, record.milliseconds);
      if (record.kind == WriteRecord::kAcknowledged)
        acknowledged[keyFor(record.round, record.index)] = valueFor(record.round, record.index);
      else if (record.kind == WriteRecord::kBusy)
        ++busy;
      else
        ++failed;
    }
    close(fds[0]);

    ASSERT_EQ(integrityCheck(file_), "ok") << fault.name << ", round " << round;
    auto store = KeyValueStore::open(file_);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->lastRecoveryNotice().empty()) << store->lastRecoveryNotice();
    for (const auto& [key, value] : acknowledged)
      ASSERT_EQ(store->getString(key), value) << fault.name << ", round " << round << ": " << key;
  }
  std::printf("%s: %zu writes kept, %d refused as locked, %d failed, longest write %.2f ms\n",
              fault.name, acknowledged.size(), busy, failed, static_cast<double>(longestMs));
  EXPECT_FALSE(acknowledged.empty());
  // The faults did happen: otherwise the case proves nothing.
  if (fault.contention) {
    EXPECT_GT(busy, 0) << fault.name;
  }
  if (fault.fileLimit) {
    EXPECT_GT(failed, 0) << fault.name;
  }
  // A write gives up on the lock after its short wait: it never waits out the holder's
  // 150 ms stretch (the bound leaves room for a loaded machine, below the stretch).
  EXPECT_LT(longestMs, 100.0f) << fault.name;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KilledUnderFaultTest,
    testing::Values(Fault{"lock_contention", true, 0}, Fault{"nearly_full_disk", false, 256 * 1024},
                    Fault{"contention_on_a_nearly_full_disk", true, 256 * 1024}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
