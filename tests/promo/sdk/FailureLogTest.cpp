/*
 * Checks that failure_log writes a message and its reason as two separate lines of one level, so
 * the message can still be found by its exact text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "promo/sdk/FailureLog.h"

TEST(FailureLog, TheTextStaysExactAndTheReasonFollowsOnItsOwnLineAtTheSameLevel) {
  engine::Log::setEchoToStandardError(false);
  // Empties the list, which is compared whole below.
  engine::Log::takeRecent();
  failure_log::error("Ads Not Initialized", "no configuration document");
  failure_log::info("filenotfound", "no such file: UserContent.txt");
  EXPECT_EQ(
      engine::Log::takeRecent(),
      (std::vector<std::string>{"error: Ads Not Initialized", "error: no configuration document",
                                "info: filenotfound", "info: no such file: UserContent.txt"}));
}
