/*
 * Drives a MessagingInitial component through the push message package and checks the analytics
 * events, opened links and log lines that come out. start() loads the component and runs the
 * frames its set-up needs; a test then hands a message to deliver() and calls poll(), whose frame
 * lets it be handled, and reads the results after that. Log lines are taken from a shared list, so
 * a test empties it first where earlier lines would mix in.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "packages/ads/PushMessaging.h"
#include "promo/ads/MessagingInitial.h"

using ads_tests::AdsFixture;
using engine::ads::PushMessaging;

class Messaging : public AdsFixture {
 protected:
  void start() {
    load({{{"name", "Messaging"}, {"components", {{{"type", "MessagingInitial"}}}}}});
    // The dependency answer, then the token, come on later frames.
    world.runFrame(1.0 / 60);
    world.runFrame(1.0 / 60);
  }
  void poll() { world.runFrame(1.0 / 60); }

  /// Polls the package at the start of each frame, as the game does.
  engine::ads::PushMessagingSystem messages{world};
};

TEST_F(Messaging, AnOpenedMessageReportsOnceClicksPerValueAndOpensItsLinks) {
  start();
  std::string token;
  // A second subscriber, there to learn the token so that the end of the test can look for it in
  // the log.
  PushMessaging::global().subscribe([&](const std::string& t) { token = t; }, nullptr);
  engine::Log::takeRecent();
  size_t before = engine::Application::openedLinks().size();
  PushMessaging::global().deliver(
      {"promo-team", {{"first", "https://a.example/1"}, {"second", "https://a.example/2"}}, true});
  poll();
  EXPECT_EQ(engine::Analytics::takeRecentEvents(),
            (std::vector<std::string>{"Open_Notification_Opened", "Open_Click", "Open_Click"}));
  const auto& links = engine::Application::openedLinks();
  ASSERT_EQ(links.size(), before + 2);
  EXPECT_EQ(links[before], "https://a.example/1");
  EXPECT_EQ(links[before + 1], "https://a.example/2");
  std::vector<std::string> lines = engine::Log::takeRecent();
  // A message coming in is news, not a fault.
  for (const char* expected : {"info: Received a new message from: promo-team",
                               "info: Received a new message Data Value: https://a.example/1",
                               "info: Received a new message Data Value: https://a.example/2"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  // An empty token would be found at the start of any line, so the check below needs a real one.
  ASSERT_FALSE(token.empty());
  for (const std::string& line : lines) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(Messaging, ReadinessIsReportedAsInformationNotAsAFault) {
  engine::Log::takeRecent();
  start();
  // load() drops the log after its first frame, so these lines come from the two frames start()
  // runs after it.
  std::vector<std::string> lines = engine::Log::takeRecent();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "info: Messaging is ready to use"), lines.end());
  // rfind from position 0 matches at the start of the line alone, so the same text further inside
  // a message doesn't count.
  for (const std::string& line : lines) EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
}

TEST_F(Messaging, AMessageThatArrivesUnopenedIsOnlyReported) {
  start();
  size_t before = engine::Application::openedLinks().size();
  PushMessaging::global().deliver({"x", {{"k", "https://a.example/"}}, false});
  poll();
  EXPECT_EQ(engine::Analytics::takeRecentEvents(),
            std::vector<std::string>{"Open_Notification_Received"});
  EXPECT_EQ(engine::Application::openedLinks().size(), before);
}

TEST_F(Messaging, ADestroyedHandlerUnsubscribes) {
  start();
  EXPECT_EQ(PushMessaging::global().subscriberCount(), 1u);
  world.destroy(&object("Messaging"));
  world.runFrame(1.0 / 60);
  EXPECT_EQ(PushMessaging::global().subscriberCount(), 0u);
}

TEST_F(Messaging, AStormOfLinksOpensAFewAMessageAndAFewAMinute) {
  start();
  engine::Log::takeRecent();
  std::vector<std::pair<std::string, std::string>> storm;
  for (int i = 0; i < 2600; ++i)
    storm.emplace_back("k" + std::to_string(i), "https://a.example/" + std::to_string(i));
  PushMessaging::global().deliver({"storm", storm, true});
  poll();
  const auto& links = engine::Application::openedLinks();
  // Three of the 2600 links open, starting with the first one sent, which leaves the 2597 named in
  // the log line below.
  ASSERT_EQ(links.size(), MessagingInitial::kLinksPerMessage);
  EXPECT_EQ(links[0], "https://a.example/0");
  std::vector<std::string> lines = engine::Log::takeRecent();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "error: push message from storm: 2597 more links not opened (at most 3 a "
                      "message)"),
            lines.end());

  // Message after message: the minute's links run out and the rest are held back, said in a
  // few lines, not one a link.
  for (int m = 0; m < 10; ++m)
    PushMessaging::global().deliver(
        {"again", {{"a", "https://b.example/1"}, {"b", "https://b.example/2"}}, true});
  poll();
  // The storm used three, so at most three of these twenty links may open.
  EXPECT_LE(engine::Application::openedLinks().size(), 6u);
  lines = engine::Log::takeRecent();
  auto held = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("link not opened") != std::string::npos ||
           l.find("held back") != std::string::npos;
  });
  // At least 17 links are refused, and together they must make just four log lines.
  EXPECT_EQ(held, 4);
}
