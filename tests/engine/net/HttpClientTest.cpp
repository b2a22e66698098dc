#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "support/LocalBackend.h"
#include "support/ScratchFolder.h"

using engine::HttpClient;
using engine::HttpLimits;
using engine::HttpResponse;
using Clock = std::chrono::steady_clock;

namespace {

// Polls until the one request answers (or a generous bound passes).
HttpResponse fetch(HttpClient& client, const std::string& url, bool networkOnly = false) {
  std::optional<HttpResponse> answer;
  client.get(
      url, [&](const HttpResponse& r) { answer = r; }, networkOnly);
  // The bound turns a request that never answers into a reported failure instead of a test run
  // that hangs.
  auto until = Clock::now() + std::chrono::seconds(20);
  while (!answer && Clock::now() < until) {
    client.poll();
    if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!answer) ADD_FAILURE() << "no answer for " << url;
  // After a timeout the caller gets a default response, so its own checks still run and fail on
  // their own terms.
  return answer.value_or(HttpResponse{});
}

class HttpClientTest : public testing::Test {
 protected:
  // Started once before the first test of the suite and deleted after the last, so files served by
  // one test stay available to those that follow.
  static void SetUpTestSuite() { backend = new testing_support::LocalBackend(); }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }
  static testing_support::LocalBackend* backend;
  HttpClient client;
};
testing_support::LocalBackend* HttpClientTest::backend = nullptr;

}  // namespace

TEST_F(HttpClientTest, ServesTheBodyExactlyAsSentAndReportsErrorStatuses) {
  // The explicit length of 17 keeps the bytes after the zeros; built as a plain C string, the text
  // would end after 8.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\xff tail", 17);
  backend->serve("icons/com.a.b.png", bytes);
  HttpResponse r = fetch(client, backend->url("/icons/com.a.b.png"));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, bytes);

  HttpResponse missing = fetch(client, backend->url("/icons/none.png"));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.status, 404);
  EXPECT_NE(missing.error.find("404"), std::string::npos);
}

TEST_F(HttpClientTest, CutsOffResponsesAboveTheSizeLimit) {
  HttpLimits limits;
  limits.maxResponseBytes = 100000;
  // Twice the 5 seconds allowed below, so an endless response that ends in time was stopped by its
  // size and not by the timeout.
  limits.totalTimeoutMs = 10000;
  client.setLimits(limits);
  // With a length announced, with no length and no end, and just at the limit.
  struct Case {
    const char* path;
    bool ok;
  } cases[] = {{"/_bytes/100001", false}, {"/_endless", false}, {"/_bytes/100000", true}};
  for (const Case& c : cases) {
    auto started = Clock::now();
    HttpResponse r = fetch(client, backend->url(c.path));
    EXPECT_EQ(r.ok, c.ok) << c.path << ": " << r.error;
    // Must hold for refused responses too: the body may not grow past the limit before the
    // transfer is cut off.
    EXPECT_LE(r.body.size(), limits.maxResponseBytes) << c.path;
    if (!c.ok) {
      EXPECT_NE(r.error.find("larger than 100000 bytes"), std::string::npos) << r.error;
      EXPECT_LT(Clock::now() - started, std::chrono::seconds(5)) << c.path;
    }
  }
}

TEST_F(HttpClientTest, FollowsRedirectsUpToTheLimitOnly) {
  backend->serve("config.xml", "configuration");
  HttpLimits limits;
  // A chain of exactly 3 redirects must still arrive, and the fourth is the first one refused.
  limits.maxRedirects = 3;
  client.setLimits(limits);
  HttpResponse within = fetch(client, backend->url("/_redirect/3/config.xml"));
  EXPECT_TRUE(within.ok) << within.error;
  EXPECT_EQ(within.body, "configuration");
  HttpResponse beyond = fetch(client, backend->url("/_redirect/4/config.xml"));
  EXPECT_FALSE(beyond.ok);
  EXPECT_NE(beyond.error.find("more than 3 redirects"), std::string::npos) << beyond.error;
}

TEST_F(HttpClientTest, ServerThatNeverAnswersEndsAtTheTotalTimeout) {
  HttpLimits limits;
  limits.totalTimeoutMs = 300;
  client.setLimits(limits);
  auto started = Clock::now();
  HttpResponse r = fetch(client, backend->url("/_stall"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  // Far above the 300 ms limit, to leave room for a slow machine while still catching a timeout
  // that is ignored.
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, AnswersOnlyFromPollAndNeverAfterCancel) {
  backend->serve("a.txt", "a");
  int calls = 0;
  std::uint64_t kept = client.get(backend->url("/a.txt"), [&](const HttpResponse&) { ++calls; });
  // Adds 100 so that the final count tells the callbacks apart: 1 means that the kept request
  // alone answered, once.
  std::uint64_t dropped = client.get("/no/such/file", [&](const HttpResponse&) { calls += 100; });
  // Even a request that could be answered at once, such as a missing local file, must wait for
  // poll. Callers can therefore finish their own setup after get returns.
  EXPECT_EQ(calls, 0) << "a callback ran inside get()";
  EXPECT_NE(kept, dropped);
  client.cancel(dropped);
  auto until = Clock::now() + std::chrono::seconds(10);
  while (client.pending() > 0 && Clock::now() < until) client.poll();
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, AnswerWithinFrameDeliversOnTheFirstPoll) {
  backend->serve("b.txt", "b");
  client.setAnswerWithinFrame(true);
  std::optional<HttpResponse> answer;
  client.get(backend->url("/b.txt"), [&](const HttpResponse& r) { answer = r; });
  // A single call on purpose: with this mode on, the answer must arrive here, without the repeated
  // polling that fetch does.
  client.poll();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->body, "b");
}

TEST(HttpClientTls, RefusesAServerWhoseCertificateDoesNotCheckOut) {
  // Skipped, not failed, on machines where the openssl command cannot be run.
  if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
  testing_support::LocalBackend tlsBackend(/*tls=*/true);
  tlsBackend.serve("a.txt", "secret configuration");
  HttpClient client;
  HttpResponse r = fetch(client, tlsBackend.url("/a.txt"));
  EXPECT_FALSE(r.ok);
  // The content must not reach the caller along with the error, since a caller might use the body
  // without looking at ok.
  EXPECT_TRUE(r.body.empty());
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

TEST(HttpClientFiles, ReadsPackagedFilesByPathAndFileAddress) {
  testing_support::ScratchFolder folder;
  // The length of 13 includes the zero byte in the middle, and the line break must come back as
  // the two bytes that were written.
  std::string bytes("line\r\n\0binary", 13);
  std::ofstream(folder / "Some File.xml", std::ios::binary) << bytes;
  std::string path = (folder / "Some File.xml").string();
  // The same file with its space written as %20, which has to be decoded when it appears in a file
  // address.
  std::string escaped = (folder / "Some%20File.xml").string();
  HttpClient client;
  for (const std::string& address :
       {path, "file://" + path, "file://" + escaped, "file://localhost" + path}) {
    HttpResponse r = fetch(client, address);
    EXPECT_TRUE(r.ok) << address << ": " << r.error;
    EXPECT_EQ(r.body, bytes) << address;
  }
  HttpResponse missing = fetch(client, (folder / "none.xml").string());
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("not found"), std::string::npos);

  HttpLimits limits;
  limits.maxResponseBytes = 5;
  client.setLimits(limits);
  // The file holds 13 bytes, so the limit of 5 shows that local files obey the size limit as well.
  EXPECT_FALSE(fetch(client, path).ok) << "a file above the size limit was read";
}

TEST(HttpClientFiles, RefusesOtherSchemesAndFilesForNetworkOnlyRequests) {
  testing_support::ScratchFolder folder;
  std::ofstream(folder / "secret.txt") << "secret";
  std::string path = (folder / "secret.txt").string();
  HttpClient client;
  // The last two addresses name an existing, readable file and are refused purely because the
  // request is marked network only. A file address with a host other than localhost is refused
  // even without that mark.
  struct Case {
    std::string address;
    bool networkOnly;
  } cases[] = {{"ftp://127.0.0.1/x", false},       {"gopher://127.0.0.1/x", false},
               {"data:text/plain,hello", false},   {"javascript:alert(1)", false},
               {"file://otherhost" + path, false}, {"", false},
               {"file://" + path, true},           {path, true}};
  for (const Case& c : cases) {
    HttpResponse r = fetch(client, c.address, c.networkOnly);
    EXPECT_FALSE(r.ok) << c.address;
    EXPECT_TRUE(r.body.empty()) << c.address;
    EXPECT_NE(r.error.find("not fetched"), std::string::npos) << c.address << ": " << r.error;
  }
  // Shows that the refusals were decided from the address itself, before a connection was tried.
  EXPECT_EQ(client.networkRequestsStarted(), 0u);
}

TEST_F(HttpClientTest, AnsweringWithinTheFrameWaitsOnlyUpToItsBoundAndSaysSo) {
  backend->serve("c.txt", "c");
  HttpLimits limits;
  limits.headlessWaitMs = 200;
  limits.totalTimeoutMs = 3000;
  client.setLimits(limits);
  client.setAnswerWithinFrame(true);
  engine::Log::takeRecent();
  std::optional<HttpResponse> stalled, quick;
  client.get(backend->url("/_stall"), [&](const HttpResponse& r) { stalled = r; });
  auto started = Clock::now();
  client.poll();
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));
  EXPECT_FALSE(stalled.has_value());
  std::vector<std::string> lines = engine::Log::takeRecent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no answer from 127.0.0.1"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("_stall"), std::string::npos) << "only the host is logged";

  // The late transfer holds no later frame, and a new request is still answered at once.
  client.get(backend->url("/c.txt"), [&](const HttpResponse& r) { quick = r; });
  started = Clock::now();
  client.poll();
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));
  ASSERT_TRUE(quick.has_value());
  EXPECT_EQ(quick->body, "c");
  started = Clock::now();
  client.poll();
  EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(150));
  EXPECT_TRUE(engine::Log::takeRecent().empty());
}
