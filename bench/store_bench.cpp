// What a store call costs the game: every write is committed before it returns, so a write is
// the price of one WAL commit; a read is one cached, prepared lookup.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

/// A store in a fresh temporary folder, removed when the benchmark is done.
class ScratchStore {
 public:
  ScratchStore() : store_(engine::KeyValueStore::open(folder_ / "progress.db")) {}
  engine::KeyValueStore* get() { return store_.get(); }

 private:
  testing_support::ScratchFolder folder_{"skyway-store-bench"};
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

}  // namespace
