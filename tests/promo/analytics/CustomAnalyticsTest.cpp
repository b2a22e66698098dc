/*
 * Calls the static logging functions of CustomAnalytics and checks what each call leaves behind:
 * an event name, info log lines and a stamped line in analytics-events.log under the data folder.
 * The events and the log lines collect in process-wide lists, and taking a list also empties it,
 * so a check sees just what happened since the last take. Paths, stored values and the cached
 * consent value are process-wide too, which is why the fixture resets the process state around
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "engine/services/analytics/Analytics.h"
#include "promo/analytics/CustomAnalytics.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

class Wrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    // Drops lines logged before the test body starts, because the tests compare or count the whole
    // list.
    Log::takeRecent();
  }
  void TearDown() override { test::resetProcessState(); }

  std::filesystem::path freshFolder(const std::string& name) { return scratch / name; }
  testing_support::ScratchFolder scratch{"skyway-analytics"};
};

}  // namespace

TEST_F(Wrapper, EachCallSendsOneNamedEventAndItsLogLines) {
  // One call with its expected event and log lines. The lines are written without their level; the
  // loop below puts "info: " in front of each.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* event;
    std::vector<std::string> lines;
  } cases[] = {
      {"two-text start keeps the spaces",
       [] { CustomAnalytics::logLevelStarted("Play ", "MainMenu"); },
       "level_started_Play _MainMenu",
       {"level  Play ", "Analytics: level_startedPlay _MainMenu",
        "Analytics: logLevelStarted:Play :MainMenu"}},
      {"three-text start replaces them",
       [] { CustomAnalytics::logLevelStarted("World 1", "Big jump", "3"); },
       "level_started_Big_jump_3",
       {"Analytics: level_startedBig_jump_3"}},
      {"failed",
       [] { CustomAnalytics::logLevelFailed("Big jump", "3"); },
       "level_failed_Big_jump_3",
       {"Analytics: level_failed_Big_jump_3"}},
      {"failed with world",
       [] { CustomAnalytics::logLevelFailed("World 1", "Big jump", "3"); },
       "level_failed_Big_jump_3",
       {"Analytics: level_failed_Big_jump_3", "Analytics: logLevelFailed:World 1:Big_jump:3"}},
      {"completed",
       [] { CustomAnalytics::logLevelCompleted("a b c", "0"); },
       "level_completed_a_b_c_0",
       {"Analytics: level_completed_a_b_c_0"}},
      {"completed with world",
       [] { CustomAnalytics::logLevelCompleted("World 1", "a b", "9"); },
       "level_completed_a_b_9",
       {"Analytics: level_completed_a_b_9"}},
      {"design",
       [] { CustomAnalytics::logDesignEvent("coins bought twice"); },
       "coins_bought_twice",
       {"Analytics: coins_bought_twice"}},
      {"notification keeps the spaces",
       [] { CustomAnalytics::logNotificationOpened("Notification Opened"); },
       "Open_Notification Opened",
       {"level  Notification Opened", "Analytics: Open_Notification Opened"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();
    // Event name and log text are checked apart because they can differ: the event
    // level_started_Big_jump_3 is logged as level_startedBig_jump_3. Taking both lists here also
    // leaves them empty for the next case.
    EXPECT_EQ(Analytics::takeRecentEvents(), std::vector<std::string>{c.event});
    std::vector<std::string> expected;
    for (const std::string& l : c.lines) expected.push_back("info: " + l);
    EXPECT_EQ(Log::takeRecent(), expected);
  }
}

TEST_F(Wrapper, EventsAreAppendedWithTheirUtcTimeToTheDataFolder) {
  auto dir = freshFolder("skyway-analytics-test");
  // The packaged path stays empty since only the data path matters here. The test does not create
  // the data folder itself, so it has to come into being on the way to the first written event.
  Application::setPaths({}, dir / "data");
  CustomAnalytics::logLevelStarted("Select", "Mission1");
  CustomAnalytics::logLevelStarted("Play ", "MainMenu");
  std::ifstream in(dir / "data" / "analytics-events.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  // The match must cover the whole line: a UTC time with milliseconds, a tab, then the event name.
  // The group takes everything after the tab, so spaces inside a name survive.
  const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z\t(.*))");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, stamp)) << lines[0];
  EXPECT_EQ(m[1], "level_started_Select_Mission1");
  ASSERT_TRUE(std::regex_match(lines[1], m, stamp)) << lines[1];
  EXPECT_EQ(m[1], "level_started_Play _MainMenu");
  std::filesystem::remove_all(dir);
}

TEST_F(Wrapper, AFailureOfThePackageIsLoggedNotThrown) {
  auto dir = freshFolder("skyway-analytics-broken");
  std::filesystem::create_directories(dir);
  // A plain file stands where the data folder should be, so nothing can be opened or created
  // beneath it.
  std::ofstream(dir / "not-a-folder") << "x";
  Application::setPaths({}, dir / "not-a-folder");
  EXPECT_NO_THROW(CustomAnalytics::logLevelFailed("World 1", "a b", "2"));
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("x"));
  std::vector<std::string> lines = Log::takeRecent();
  // The three-text failure call logs two messages and then its error, and the design call logs one
  // message and its error: 2 + 1 + 1 + 1 = 5, with the errors at indexes 2 and 4.
  ASSERT_EQ(lines.size(), 5u);
  // A failure, so an error line, whatever the text says.
  const std::string error = "error: Analytics: Error in Analytics: ";
  EXPECT_EQ(lines[2].rfind(error, 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find("analytics-events.log"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[4].rfind(error, 0), 0u) << lines[4];
  // The event was raised even though it could not be written down.
  EXPECT_EQ(Analytics::takeRecentEvents(), (std::vector<std::string>{"level_failed_a_b_2", "x"}));
  std::filesystem::remove_all(dir);
}

TEST_F(Wrapper, ConsentValueIsCachedOnceAboveOne) {
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
  EXPECT_EQ(CustomAnalytics::ConsentValue, 0);
  Store::setInt("ConsentValue", 1);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);  // 1 is not above 1: read again
  Store::setInt("ConsentValue", 3);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 3);
  Store::setInt("ConsentValue", 0);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 3);  // cached, the store is not read
  // The public static field is the cache itself, so writing 2 to it takes effect at once. As 2 is
  // above 1, the 9 stored next is not read.
  CustomAnalytics::ConsentValue = 2;
  Store::setInt("ConsentValue", 9);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);
}
