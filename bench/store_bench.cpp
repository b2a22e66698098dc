// What a store call costs the game: every write is committed before it returns, so a write is
// the price of one WAL commit; a read is one cached, prepared lookup.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/services/Store.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

/// A store in a fresh temporary folder, removed when the benchmark is done.
class ScratchStore {
 public:
  ScratchStore() : store_(engine::KeyValueStore::open(file_)) {}
  engine::KeyValueStore* get() { return store_.get(); }
  const fs::path& file() const { return file_; }

 private:
  testing_support::ScratchFolder folder_{"skyway-store-bench"};
  fs::path file_ = folder_ / "progress.db";
  std::unique_ptr<engine::KeyValueStore> store_;
};

void BM_DurableWriteInt(benchmark::State& state) {
  ScratchStore store;
  if (store.get() == nullptr) return state.SkipWithError("cannot open the store");
  std::int32_t coins = 0;
  for (auto _ : state) {
    if (!store.get()->setInt("cashin", ++coins)) return state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_DurableWriteInt);

void BM_DurableWriteString(benchmark::State& state) {
  ScratchStore store;
  if (store.get() == nullptr) return state.SkipWithError("cannot open the store");
  // Two texts in turn: SQLite skips rewriting a row whose bytes are unchanged, so writing one
  // text over and over would measure a commit with nothing in it.
  const std::string values[] = {std::string(64, 'x'), std::string(64, 'y')};
  std::size_t turn = 0;
  for (auto _ : state) {
    if (!store.get()->setString("GameId", values[++turn % 2])) {
      return state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BM_DurableWriteString);

void BM_ReadInt(benchmark::State& state) {
  ScratchStore store;
  if (store.get() == nullptr) return state.SkipWithError("cannot open the store");
  // About as many keys as the game keeps, so the lookup walks a realistic tree.
  for (int i = 0; i < 60; ++i) store.get()->setInt("car" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(store.get()->getInt("car26"));
}
BENCHMARK(BM_ReadInt);

void BM_ReadMissingKey(benchmark::State& state) {
  ScratchStore store;
  if (store.get() == nullptr) return state.SkipWithError("cannot open the store");
  for (auto _ : state) benchmark::DoNotOptimize(store.get()->getFloat("never-written"));
}
BENCHMARK(BM_ReadMissingKey);

// What the store adds to a frame while another process holds the file's write lock: the
// frame's retry of the kept writes plus two saves of its own. The goal is well under 20 ms:
// a locked file must not stall the game.
void BM_FrameSavesWhileLocked(benchmark::State& state) {
  ScratchStore store;
  if (store.get() == nullptr) return state.SkipWithError("cannot open the store");
  engine::Store::attach(store.get());
  sqlite3* tool = nullptr;
  sqlite3_open(store.file().c_str(), &tool);
  sqlite3_exec(tool, "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO entries VALUES('tool', 0, 1)",
               nullptr, nullptr, nullptr);
  int coins = 0;
  for (auto _ : state) {
    engine::Store::beginFrame();
    engine::Store::setInt("cashin", ++coins);
    engine::Store::setString("GameId", coins % 2 ? "x" : "y");
  }
  if (engine::Store::pendingWrites() != 2) state.SkipWithError("the writes were not kept back");
  sqlite3_exec(tool, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(tool);
  engine::Store::attach(nullptr);
}
BENCHMARK(BM_FrameSavesWhileLocked)->Unit(benchmark::kMillisecond);

}  // namespace
