/*
 * Runs the cross-promotion icon of the menus through its life: the first icon, the timed slide to
 * the next, a tap, the close button, and downloads that succeed or fail. The promoted apps are the
 * addresses in the static list ZandrelAds::arlist, and an app's package name is the file name in
 * its address without the extension. A cached icon is a PNG of that name in the data folder, and
 * its picture is registered as "runtime:icon:" plus the package. Tests fill the list and the cache
 * first and load the scene afterwards, because the icon starts from what it finds. Most time is
 * simulated by frames; a download also needs some waiting on the wall clock.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Sprites.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "promo/sdk/MiniADdIcon_script.h"
#include "promo/sdk/ZandrelAds.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"
#include "support/TinyPng.h"

using PelloryAdSdk::ZandrelAds;
namespace fs = std::filesystem;

namespace {

// One small picture serves both as the cached file and as the body of the download, so the two can
// be compared byte for byte.
const std::string& kPng = testing_support::tinyPng();

const char* const kIcon = "Holder/Icon";

/// Serves one HTTP response on a port of the loopback interface, then closes.
class OneShotServer {
 public:
  // Starts listening before it returns, so a client may connect at once even if the thread has not
  // yet reached accept.
  explicit OneShotServer(std::string body) : body_(std::move(body)) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so parallel runs do not collide. getsockname then
    // reads back which one it was.
    a.sin_port = 0;
    socklen_t length = sizeof a;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(socket_, 1) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
      throw std::runtime_error("cannot listen on the loopback interface");
    port_ = ntohs(a.sin_port);
    // accept blocks, so it needs a thread of its own while the test goes on running frames. The
    // thread uses the object's members, which is why the object must not go away before the join.
    thread_ = std::thread([this] {
      int peer = ::accept(socket_, nullptr, nullptr);
      if (peer < 0) return;
      char request[4096];
      (void)::recv(peer, request, sizeof request, 0);
      // The request is read but not looked at, so the same picture is returned for whichever path
      // is asked. The stated length tells the client where the body ends.
      std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                          std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
      (void)::send(peer, reply.data(), reply.size(), 0);
      ::close(peer);
    });
  }
  ~OneShotServer() {
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
    // Shutting the listening socket down wakes a thread still waiting in accept, so the join also
    // ends when no client ever came. Destroying a thread that was not joined would end the
    // program.
    thread_.join();
  }
  std::string address(const std::string& file) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/icons/" + file;
  }

 private:
  std::string body_;
  int socket_ = -1;
  int port_ = 0;
  std::thread thread_;
};

std::string readAll(const fs::path& file) {
  // Binary mode, as the bytes are compared with the served picture.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The icon object of the menus: a holder, the icon with its tap, the next icon one width
/// to the right and a close button; promoted apps whose icons the cache may already hold.
class CrossPromotionIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    // Opening a file for writing does not create its folder, and the tests write into both of
    // these directly.
    fs::create_directories(scratch / "data");
    fs::create_directories(scratch / "served");
    engine::Application::setPaths(scratch / "packaged", scratch / "data");
    engine::Application::setSettings({{"platform", "Android"}, {"reachability", "none"}});
    engine::Store::resetMemory();
    engine::Time::setTimeScale(1);
    // The list of promoted apps is static; without this reset, the addresses added by one test
    // would still be there for the next.
    ZandrelAds::resetProgramState();
    // A fixed seed makes the draws of apps repeatable. The test that counts draws seeds its
    // reference with the same number.
    world.seed(5);
  }
  void TearDown() override {
    test::resetProcessState();
    engine::Time::setTimeScale(1);
  }

  // Puts an icon into the cache by hand, under the name a download would have given it.
  void cache(const std::string& package) {
    std::ofstream(scratch / "data" / (package + ".png")) << kPng;
  }
  // An address whose file name gives the package. No server is expected on this port, so an icon
  // that appears for it has to come from the cache.
  std::string address(const std::string& package) {
    return "http://127.0.0.1:9/icons/" + package + ".png";
  }

  // Builds the menu scene anew, with rotation and slide speed as given. The next icon waits 100
  // units to the right, so at 200 units per second a slide lasts 0.5 s.
  void load(bool rotate = true, float speed = 200) {
    auto call = [](const char* op) {
      return nlohmann::json{
          {"target", kIcon}, {"component", "MiniADdIcon_script"}, {"operation", op}};
    };
    nlohmann::json icon = {
        {"name", "Icon"},
        {"components",
         {{{"type", "RectTransform"}, {"width", 100}, {"height", 100}},
          {{"type", "Image"}},
          {{"type", "MiniADdIcon_script"}, {"switchadicon", rotate}, {"speed", speed}},
          {{"type", "Button"}, {"onClick", {call("OnMiniaddicon")}}}}},
        {"children",
         {{{"name", "NextIcon"},
           {"components",
            {{{"type", "RectTransform"},
              {"width", 100},
              {"height", 100},
              {"anchoredPosition", {100, 0}}},
             {{"type", "Image"}, {"enabled", false}}}}},
          {{"name", "CloseButton"},
           {"components",
            {{{"type", "RectTransform"}},
             {{"type", "Button"}, {"onClick", {call("OnCrossbtn")}}}}}}}}};
    nlohmann::json scene = {{"objects",
                             {{{"name", "Holder"},
                               {"components", {{{"type", "RectTransform"}}}},
                               {"children", {icon}}}}}};
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(scene, "Menu", &why)) << why;
    engine::Log::takeRecent();
  }
  // Looked up afresh on each call, because a test may load the scene more than once and the old
  // object is then gone. The search has to find the icon while it is hidden too.
  engine::GameObject& iconObject() {
    return world.findObject("Holder", false)->transform().find("Icon")->gameObject();
  }
  MiniADdIcon_script& icon() { return *iconObject().getComponent<MiniADdIcon_script>(); }
  float x() { return iconObject().getComponent<engine::RectTransform>()->anchoredPosition.x; }
  bool click(const std::string& path) {
    engine::Transform* t = world.findObject("Holder", false)->transform().find(path);
    return t->gameObject().getComponent<engine::Button>()->click();
  }
  /// Frames of a fixed real length (as the console's `run`).
  void runReal(double seconds, double frame = 0.02) {
    // The tolerance absorbs rounding in the sum, so that a run does not get one frame too many.
    for (double t = 0; t < seconds - 1e-9; t += frame) world.runFrame(frame);
  }

  testing_support::ScratchFolder scratch{"skyway-icon"};
  engine::World world;
  engine::HttpSystem http{world};
};

}  // namespace

TEST_F(CrossPromotionIcon, RotatesInRealTimeWithItsSlideAndNeverRepeatsTheShownApp) {
  for (const char* p : {"com.one", "com.two", "com.three"}) {
    cache(p);
    ZandrelAds::arlist.push_back(address(p));
  }
  std::uint64_t requestsBefore = engine::HttpClient::global().networkRequestsStarted();
  // Real time: the rotation and the slide go on while the game is paused.
  engine::Time::setTimeScale(0);
  load();
  const float t0 = engine::Time::realtimeSinceStartup();
  std::vector<float> slideStarts, slideEnds;
  std::vector<std::string> shown;
  bool sliding = false;
  // Starts at a value far from the expected -50, so the check below fails if no frame fell into
  // the sampling window.
  float midSlideX = 1;
  // Long enough for the start of a third slide: 4 + 0.5 + 2 + 0.5 + 2 = 9 s.
  while (engine::Time::realtimeSinceStartup() - t0 < 9.3f) {
    world.runFrame(0.02);
    float now = engine::Time::realtimeSinceStartup() - t0;
    if (icon().checkurl && shown.empty()) shown.push_back(icon().tempaddpackage);
    // The variable sliding holds the state of the previous frame, so a slide's start and end are
    // each noted once, in the frame where the flag changes.
    if (icon().checktransition && !sliding) slideStarts.push_back(now);
    if (!icon().checktransition && sliding) {
      // At the end of a slide the icon is back at position 0 and has taken over the next app: its
      // package, store link and picture must all agree.
      slideEnds.push_back(now);
      shown.push_back(icon().tempaddpackage);
      EXPECT_EQ(x(), 0.0f);
      EXPECT_EQ(icon().miniicon_url, "market://details?id=" + icon().tempaddpackage);
      EXPECT_EQ(iconObject().getComponent<engine::Image>()->sprite,
                "runtime:icon:" + icon().tempaddpackage);
    }
    // Samples the first slide near its middle. After 0.25 s at 200 units per second the icon has
    // moved 50 to the left; one frame moves it 4, which is the tolerance of the check.
    if (sliding && slideEnds.size() == 0 && now - slideStarts[0] > 0.24f &&
        now - slideStarts[0] < 0.27f)
      midSlideX = x();
    sliding = icon().checktransition;
  }
  // First switch at 4 s; each slide of one width (100) at 200 per second takes 0.5 s;
  // later switches 2 s after the previous slide ended.
  ASSERT_GE(slideStarts.size(), 3u);
  ASSERT_GE(slideEnds.size(), 2u);
  // The tolerance is two and a half frames, since a change can only be seen at the end of a frame.
  EXPECT_NEAR(slideStarts[0], 4.0f, 0.05f);
  EXPECT_NEAR(slideEnds[0] - slideStarts[0], 0.5f, 0.05f);
  EXPECT_NEAR(slideStarts[1] - slideEnds[0], 2.0f, 0.05f);
  EXPECT_NEAR(slideEnds[1] - slideStarts[1], 0.5f, 0.05f);
  EXPECT_NEAR(slideStarts[2] - slideEnds[1], 2.0f, 0.05f);
  EXPECT_NEAR(midSlideX, -50.0f, 4.0f);
  // Only neighbours are compared: an app may come back later, but not directly after itself.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << i;
  // Every icon came from the cache.
  EXPECT_EQ(engine::HttpClient::global().networkRequestsStarted(), requestsBefore);
}

TEST_F(CrossPromotionIcon, WithOneAppTheThirteenthDrawIsTakenAndItSlidesToItself) {
  cache("com.only");
  ZandrelAds::arlist = {address("com.only")};
  load();
  runReal(3);
  // One draw for the first icon, thirteen for the next one: the same app after all.
  ASSERT_TRUE(icon().isNicon);
  EXPECT_EQ(icon().switchtempaddpackage, "com.only");
  EXPECT_EQ(icon().recursivecalls, 0);
  // Takes the next value of the generator. It depends on how many draws were made before it, so it
  // can be compared with a counted sequence below.
  float drawnAfter = engine::Random::value();
  // Goes past the switch at 4 s, to 4.2 s, which is in the middle of the slide.
  runReal(1.2);
  EXPECT_TRUE(icon().checktransition || icon().tempaddpackage == "com.only");
  {
    engine::World reference;
    // Seeds the shared generator again, which starts the same sequence from the beginning. After 1
    // + 13 = 14 draws the next value must equal the one taken above; one draw more or fewer would
    // shift it.
    reference.seed(5);
    for (int i = 0; i < 1 + 13; ++i) engine::Random::range(0, 1);
    EXPECT_EQ(engine::Random::value(), drawnAfter);
  }
}

TEST_F(CrossPromotionIcon, CloseButtonHidesTheIconForElevenSecondsOfGameTime) {
  cache("com.one");
  ZandrelAds::arlist = {address("com.one")};
  // Without rotation, so that just the close button can change what is shown.
  load(false);
  runReal(0.1);
  ASSERT_TRUE(click("Icon/CloseButton"));
  EXPECT_FALSE(iconObject().activeSelf());
  EXPECT_FALSE(click("Icon/CloseButton"));  // hidden: a second tap does nothing
  // Still hidden at 10.8 s. The 30 s at time scale 0 must not count, and the last 0.3 s bring the
  // game time to 11.1 s, just over the eleven.
  runReal(10.8);
  EXPECT_FALSE(iconObject().activeSelf());
  engine::Time::setTimeScale(0);
  runReal(30);
  EXPECT_FALSE(iconObject().activeSelf());  // game time stands still
  engine::Time::setTimeScale(1);
  runReal(0.3);
  EXPECT_TRUE(iconObject().activeSelf());
}

TEST_F(CrossPromotionIcon, ATapOpensTheShownAppsStorePage) {
  cache("com.one");
  ZandrelAds::arlist = {address("com.one")};
  load(false);
  runReal(0.1);
  ASSERT_TRUE(click("Icon"));
  // The link is made from the package name in the icon's address, not from the address itself.
  EXPECT_EQ(engine::Application::openedLinks().back(), "market://details?id=com.one");
}

TEST_F(CrossPromotionIcon, ADownloadedIconIsCachedAsServedAndNotFetchedAgain) {
  {
    // Lives only inside this block, so its port is closed before the second load below.
    OneShotServer server(kPng);
    ZandrelAds::arlist = {server.address("com.four.png")};
    load(false);
    // The download runs over a real socket while the frames are simulated, so each round also
    // sleeps a little. The loop ends once a picture is set or the icon hides, and gives up after
    // 500 rounds, at least one second.
    for (int i = 0; i < 500 && iconObject().activeSelf() && icon().tempaddsprite.empty(); ++i) {
      world.runFrame(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ASSERT_TRUE(iconObject().activeSelf());
  EXPECT_TRUE(iconObject().getComponent<engine::Image>()->enabled());
  EXPECT_EQ(iconObject().getComponent<engine::Image>()->sprite, "runtime:icon:com.four");
  // The cached file must equal the served bytes, so the picture is stored as it came and not
  // encoded again.
  EXPECT_EQ(readAll(scratch / "data" / "com.four.png"), kPng);
  // The next start finds it in the cache, with the server gone.
  std::uint64_t requestsBefore = engine::HttpClient::global().networkRequestsStarted();
  load(false);
  runReal(0.2);
  EXPECT_TRUE(iconObject().activeSelf());
  EXPECT_EQ(iconObject().getComponent<engine::Image>()->sprite, "runtime:icon:com.four");
  EXPECT_EQ(engine::HttpClient::global().networkRequestsStarted(), requestsBefore);
}

TEST_F(CrossPromotionIcon, AnIconAddressNeverReadsAFileOfTheDevice) {
  // A valid picture outside the data folder, so the address can fail only because of its scheme
  // and not because of its content.
  fs::path local = scratch / "served" / "com.local.png";
  std::ofstream(local) << kPng;
  ZandrelAds::arlist = {"file://" + local.string()};
  load(false);
  runReal(0.2);
  EXPECT_FALSE(iconObject().activeSelf());
  // The local file must not reach the cache either, or the next start would show it from there.
  EXPECT_FALSE(fs::exists(scratch / "data" / "com.local.png"));
}

TEST_F(CrossPromotionIcon, AFirstIconThatCannotBeDownloadedHidesTheIcon) {
  ZandrelAds::arlist = {"http://127.0.0.1:9/icons/com.gone.png"};  // nobody listens there
  load(false);
  // The refused connection is reported some time after the load, so frames and short sleeps
  // alternate until the icon hides, with 500 rounds as the limit.
  for (int i = 0; i < 500 && iconObject().activeSelf(); ++i) {
    world.runFrame(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(iconObject().activeSelf());
  std::vector<std::string> lines = engine::Log::takeRecent();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "info: this run"), lines.end());
}

TEST_F(CrossPromotionIcon, AnEmptyListHidesTheIconOnAndroidOnly) {
  load();
  runReal(0.1);
  EXPECT_FALSE(iconObject().activeSelf());
  // Only the platform changes; the list is still empty. The object now stays active, but its
  // picture is off and no app is chosen.
  engine::Application::setSettings({{"platform", "Linux"}});
  load();
  runReal(0.1);
  EXPECT_TRUE(iconObject().activeSelf());
  EXPECT_FALSE(iconObject().getComponent<engine::Image>()->enabled());
  EXPECT_TRUE(icon().tempaddpackage.empty());
}

TEST_F(CrossPromotionIcon, ReenabledWithTheNextIconReadyItSlidesAtOnce) {
  for (const char* p : {"com.one", "com.two"}) {
    cache(p);
    ZandrelAds::arlist.push_back(address(p));
  }
  load();
  // Stops between two moments: the next icon is already prepared, and the switch at 4 s has not
  // come yet.
  runReal(3);
  ASSERT_TRUE(icon().isNicon);
  ASSERT_FALSE(icon().checktransition);
  // Turning the object off and on starts the slide immediately instead of letting the rest of the
  // waiting time pass.
  iconObject().setActive(false);
  iconObject().setActive(true);
  EXPECT_TRUE(icon().checktransition);
}

TEST_F(CrossPromotionIcon, OnlyTheShownAndTheNextIconsPicturesAreKept) {
  const std::vector<std::string> apps = {"com.one", "com.two", "com.three", "com.four"};
  for (const std::string& p : apps) {
    cache(p);
    ZandrelAds::arlist.push_back(address(p));
  }
  load();
  // Counts the listed apps whose picture is registered right now.
  auto kept = [&] {
    int n = 0;
    for (const std::string& p : apps) n += engine::Sprites::find("runtime:icon:" + p) != nullptr;
    return n;
  };
  int most = 0;
  const float t0 = engine::Time::realtimeSinceStartup();
  // Covers four slides, which start at about 4, 6.5, 9 and 11.5 s, so pictures that were never
  // released would pile up beyond two.
  while (engine::Time::realtimeSinceStartup() - t0 < 14.0f) {
    world.runFrame(0.02);
    most = std::max(most, kept());
  }
  // Together the two checks demand a peak of exactly two: the shown icon and the one waiting
  // beside it.
  EXPECT_GE(most, 2);  // it did rotate
  EXPECT_LE(most, 2);  // and let the icons slid away go
  // Destroying the icon must release both pictures; the frame after it lets the removal take
  // effect before they are counted.
  world.destroy(&iconObject());
  world.runFrame(0.02);
  EXPECT_EQ(kept(), 0);
}
