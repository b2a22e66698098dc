// Progress writes that fail while a command runs are error lines, whoever made them.
#include "ConsoleFixture.h"
#include "engine/store/KeyValueStore.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

namespace testing_support {
namespace {

/// Tries the kept writes again each frame, as the game sets it up.
struct StoreRetries : engine::WorldSystem {
  void beginFrame(double) override { engine::Store::beginFrame(); }
};

/// The console test scene with the store on a real database file.
class ConsoleStoreTest : public ConsoleTest {
 protected:
  ConsoleStoreTest() {
    world.addSystem(&retries_);
    std::string error;
    database_ = engine::KeyValueStore::open(folder_ / "progress.db", &error);
    EXPECT_NE(database_, nullptr) << error;
    EXPECT_TRUE(engine::Store::attach(database_.get()));
  }
  ~ConsoleStoreTest() override {
    engine::Store::attach(nullptr);
    engine::Store::resetMemory();
  }

  StoreRetries retries_;
  ScratchFolder folder_{"skyway-console-store"};
  std::unique_ptr<engine::KeyValueStore> database_;
};

TEST_F(ConsoleStoreTest, FailedWritesOfCommandsAndComponentsAreErrorLines) {
  EXPECT_EQ(run("store set int cashin 5\n"), "");
  {
    FileSizeLimit full(1);  // no write to any file gets through
    const std::string failed = "write failed in '" + (folder_ / "progress.db").string() + "': ";
    std::string printed =
        run("store set int cashin 7\n"
            "call ConsoleGadget.Save\n"
            "store int cashin\n"
            "frames 2\n"  // the retries fail again, quietly
            "echo next\n");
    EXPECT_EQ(printed.rfind("error: progress not saved (cashin): " + failed, 0), 0u) << printed;
    EXPECT_NE(printed.find("\nerror: progress not saved (gadget): " + failed), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("\n7\nnext\n"), std::string::npos) << printed;
    EXPECT_EQ(console.errorCount(), 2);
  }
  // Once the disk takes writes again, the kept values land at the next frame.
  EXPECT_EQ(run("frames 1\n"), "");
  EXPECT_EQ(engine::Store::pendingWrites(), 0u);
  EXPECT_EQ(database_->getInt("cashin"), 7);
  EXPECT_EQ(database_->getInt("gadget"), 3);
}

}  // namespace
}  // namespace testing_support
