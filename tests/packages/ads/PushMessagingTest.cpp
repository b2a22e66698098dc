/*
 * Feeds the process-wide push message receiver with files written into a scratch inbox folder and
 * checks what reaches a subscriber. Each test drops files, calls poll and then looks at the
 * received messages, the log and the folders. Nothing arrives by itself: poll does the reading and
 * the handing over. Because the receiver and the log are shared by the whole process, the fixture
 * resets both before a test starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "packages/ads/PushMessaging.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

using engine::ads::PushMessage;
using engine::ads::PushMessaging;

namespace {

class PushInbox : public ::testing::Test {
 protected:
  // The order matters: the paths must point at the scratch folder before the inbox is created in
  // it, and the log is emptied last so that lines from the setup are not counted by a test.
  void SetUp() override {
    test::resetProcessState();
    engine::Application::setPaths({}, scratch.path());
    PushMessaging::global().reset();
    std::filesystem::create_directories(inbox());
    engine::Log::takeRecent();
  }
  void TearDown() override { test::resetProcessState(); }
  std::filesystem::path inbox() const { return scratch.path() / "inbox"; }
  void drop(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // next poll can read it.
    std::ofstream(inbox() / name) << text;
  }
  /// Subscribes and keeps what arrives.
  void listen() {
    // Both callbacks capture this, while the receiver they are given to outlives the fixture; they
    // may run only during the test that subscribed them.
    PushMessaging::global().subscribe([this](const std::string& t) { token = t; },
                                      [this](const PushMessage& m) { received.push_back(m); });
  }

  testing_support::ScratchFolder scratch{"skyway-push"};
  std::string token;
  std::vector<PushMessage> received;
};

}  // namespace

TEST_F(PushInbox, FilesAreDeliveredInNameOrderWithTheirDataInTheSendersOrder) {
  listen();
  // Written before 1-first.json, so delivery in order of creation would fail the test.
  drop("2-second.json", R"({"from": "b", "data": {}})");
  // The key zeta stands before alpha on purpose: a container that sorts its keys would swap the
  // two links.
  drop("1-first.json",
       R"({"from": "news", "data": {"zeta": "https://a.example/1", "alpha": "https://a.example/2"},
           "opened": true})");
  drop("notes.txt", "not a message file");
  PushMessaging::global().poll();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].from, "news");
  EXPECT_TRUE(received[0].notificationOpened);
  ASSERT_EQ(received[0].data.size(), 2u);
  EXPECT_EQ(received[0].data[0].second, "https://a.example/1");
  EXPECT_EQ(received[0].data[1].second, "https://a.example/2");
  EXPECT_EQ(received[1].from, "b");
  EXPECT_FALSE(received[1].notificationOpened);
  // Taken once: the files are gone, the stranger stays.
  EXPECT_FALSE(std::filesystem::exists(inbox() / "1-first.json"));
  EXPECT_TRUE(std::filesystem::exists(inbox() / "notes.txt"));
  // A second poll must add nothing, so the count stays at 2.
  PushMessaging::global().poll();
  EXPECT_EQ(received.size(), 2u);
}

TEST_F(PushInbox, MalformedFilesAreLoggedOnceAndSkipped) {
  struct Case {
    const char* file;
    std::string text;
    const char* why;
  } cases[] = {
      {"a.json", "{not json", "not a JSON object"},
      {"b.json", R"(["from"])", "not a JSON object"},
      {"c.json", R"({"data": {}})", "missing \"from\""},
      {"d.json", R"({"from": 7})", "\"from\" must be a text"},
      {"e.json", R"({"from": "x", "data": {"k": 1}})", "data value \"k\" is not a text"},
      {"f.json", R"({"from": "x", "opened": "yes"})", "\"opened\" must be true or false"},
      {"g.json", R"({"from": "x", "extra": 1})", "unknown key \"extra\""},
      {"h.json", std::string(PushMessaging::kMaxMessageBytes + 1, ' '), "larger than"},
  };
  listen();
  for (const Case& c : cases) drop(c.file, c.text);
  // Sorts after a.json to h.json, so its arrival shows that a bad file does not end the run for
  // those behind it.
  drop("z.json", R"({"from": "good"})");
  // All nine files have to go in this one poll, so the test relies on kFilesPerPoll being at least
  // nine.
  PushMessaging::global().poll();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].from, "good");
  std::vector<std::string> lines = engine::Log::takeRecent();
  for (const Case& c : cases) {
    // Counts the matching lines instead of stopping at the first, since a reason logged twice is
    // also a failure.
    int found = 0;
    for (const std::string& line : lines)
      found += line.find(std::string("push message ") + c.file + " skipped: " + c.why) !=
               std::string::npos;
    EXPECT_EQ(found, 1) << c.file;
    EXPECT_FALSE(std::filesystem::exists(inbox() / c.file)) << c.file;
    EXPECT_TRUE(std::filesystem::exists(PushMessaging::rejectedFolder() / c.file)) << c.file;
  }
  // The log was drained above, so a line found now could come only from this second poll looking
  // at a rejected file again.
  PushMessaging::global().poll();
  EXPECT_TRUE(engine::Log::takeRecent().empty());
}

TEST_F(PushInbox, MessagesWaitForTheFirstSubscriberAndTheTokenIsNeverLogged) {
  PushMessaging::global().deliver({"early", {}, false});
  // Polling with nobody subscribed must keep the message, not drop it.
  PushMessaging::global().poll();
  listen();
  EXPECT_TRUE(token.empty());  // handed over on a later poll, never inside subscribe
  PushMessaging::global().poll();
  // Has to be an assertion that stops the test: an empty token would be found at position 0 of
  // every log line below.
  ASSERT_EQ(token.size(), 64u);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].from, "early");
  for (const std::string& line : engine::Log::takeRecent())
    EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(PushInbox, LinksAreNeverFollowedOutOfTheDataFolder) {
  testing_support::ScratchFolder outside{"skyway-push-outside"};
  std::filesystem::path secret = outside.path() / "message.json";
  std::ofstream(secret) << R"({"from": "elsewhere", "data": {"a": "https://a.example/x"}})";
  std::filesystem::create_symlink(secret, inbox() / "linked.json");
  listen();
  PushMessaging::global().poll();
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(std::filesystem::exists(secret));  // the link went, never what it points at
  // symlink_status looks at the link itself. A plain exists on the path would follow it and answer
  // for the target.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(inbox() / "linked.json")));

  // An inbox that is itself a link is not read at all.
  std::filesystem::remove_all(inbox());
  std::filesystem::create_symlink(outside.path(), inbox());
  PushMessaging::global().poll();
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(std::filesystem::exists(secret));
}

TEST_F(PushInbox, AFloodedInboxIsTakenAFewFilesAPollAndKeepsOnlyTheNewestRejects) {
  listen();
  const int bad = 150;
  // The names run from bad-1000 to bad-1149, all with four digits, so name order is also number
  // order.
  for (int i = 0; i < bad; ++i) drop("bad-" + std::to_string(1000 + i) + ".json", "{nope");
  drop("old.json.rejected", "set aside by an older version");
  // Sorts behind all the others, so once it is delivered the whole backlog has been worked
  // through.
  drop("zz-good.json", R"({"from": "last"})");
  int polls = 0;
  // The limit of 100 polls ends the loop if the good message never comes.
  while (received.empty() && polls < 100) {
    PushMessaging::global().poll();
    ++polls;
  }
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].from, "last");
  // 152 files at a bounded number a poll.
  EXPECT_GE(polls, static_cast<int>((bad + 2) / PushMessaging::kFilesPerPoll));
  std::size_t left = 0, kept = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(inbox())) ++left;
  for ([[maybe_unused]] auto& e :
       std::filesystem::directory_iterator(PushMessaging::rejectedFolder()))
    ++kept;
  // Zero entries means that old.json.rejected was cleared too, and that the folder for rejects
  // does not lie inside the inbox.
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(kept, PushMessaging::kRejectedKept);
}

TEST_F(PushInbox, AnUnchangedInboxIsNotListedEveryPoll) {
  // Dated back, so the drop below changes the folder's time even inside one clock tick.
  std::filesystem::last_write_time(
      inbox(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  listen();
  PushMessaging::global().poll();
  // Read after a first poll, which may list the folder; the 50 polls that follow must leave the
  // number as it is.
  std::uint64_t listed = PushMessaging::global().inboxListings();
  for (int i = 0; i < 50; ++i) PushMessaging::global().poll();
  EXPECT_EQ(PushMessaging::global().inboxListings(), listed);
  drop("later.json", R"({"from": "later"})");
  PushMessaging::global().poll();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].from, "later");
}
