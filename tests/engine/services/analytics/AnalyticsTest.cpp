#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/Application.h"
#include "engine/services/analytics/Analytics.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

TEST(AnalyticsFile, TheEventsFileRotatesIntoOneOldFileAndTheEventsAreStillSent) {
  test::resetProcessState();
  testing_support::ScratchFolder data{"skyway-analytics"};
  engine::Application::setPaths({}, data.path());
  const fs::path file = data.path() / "analytics-events.log";
  std::ofstream(file) << std::string((4u << 20) + 1, 'x') << '\n';
  engine::Analytics::logEvent("level_started");
  ASSERT_TRUE(fs::exists(file.string() + ".1"));
  EXPECT_GT(fs::file_size(file.string() + ".1"), 4u << 20);
  EXPECT_LT(fs::file_size(file), 100u);  // a fresh file with the one event
  EXPECT_EQ(engine::Analytics::takeRecentEvents(), std::vector<std::string>{"level_started"});

  // With no console to read them, events are sent and written but not kept in memory.
  engine::Analytics::keepRecentEvents(false);
  engine::Analytics::logEvent("level_finished");
  EXPECT_TRUE(engine::Analytics::takeRecentEvents().empty());
  EXPECT_GT(fs::file_size(file), 30u);
  test::resetProcessState();
}
