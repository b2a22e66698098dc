#include <gtest/gtest.h>

#include "support/ProcessState.h"
#include "support/TestRegistration.h"

namespace {

/// Every test starts from the process state a fresh process has, whatever ran before it.
class FreshProcessState : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { test::resetProcessState(); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  test::registerTypes();
  testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
  return RUN_ALL_TESTS();
}
