/*
 * Checks which pictures the icon cache accepts, how it keeps its folder within a byte budget, and
 * how the sprite registry counts the holders of a picture. The cache writes its PNG files straight
 * into the data path and takes its budget from the application settings, so the fixture points
 * both at values of its own. The test pictures are generated noise, whose file size is close to
 * width times height times four.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ui/Sprites.h"
#include "engine/services/Application.h"
#include "promo/sdk/IconCache.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

/// A PNG of the size, its pixels a noise that does not compress away.
std::string png(int width, int height) {
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
  // A fixed seed gives the same bytes on each run. The top byte of the state is used because the
  // low bits of such a generator repeat after short periods; the unsigned arithmetic may wrap
  // without harm.
  unsigned state = 12345;
  for (unsigned char& b : rgba)
    b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 24);
  std::string out;
  // The writer hands its output to the callback, which appends it to the string passed as context,
  // so no file is needed. The last argument is the length of a row in bytes.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
      },
      &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

class IconCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    engine::Application::setPaths({}, scratch.path());
  }
  void TearDown() override { test::resetProcessState(); }
  // Sets the limit for the icon files together, in bytes.
  void budget(long long bytes) { engine::Application::setSettings({{"iconCacheBytes", bytes}}); }
  /// Dates a cached icon back, so the order of writing is plain to the eviction.
  void age(const std::string& package, int minutes) {
    fs::last_write_time(iconcache::fileOf(package),
                        fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
  }
  testing_support::ScratchFolder scratch{"skyway-icon-cache"};
};

}  // namespace

// The side limit is tested on both sides of its edge, 512 and 513. The cut PNG keeps its header
// but lacks most of its pixels, so a check of the header alone would let it through.
TEST_F(IconCacheTest, OnlyPicturesWithinTheIconLimitsAreAcceptable) {
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"a small PNG", png(64, 64), true},
      {"at the side limit", png(512, 8), true},
      {"over the side limit", png(513, 8), false},
      {"an HTML page", "<html><body>not found</body></html>", false},
      {"nothing", "", false},
      {"a cut PNG", png(64, 64).substr(0, 80), false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(iconcache::acceptable(c.bytes, &why), c.ok) << c.what << ": " << why;
    // A reason is given exactly when the picture is refused.
    EXPECT_EQ(why.empty(), c.ok) << c.what;
  }
}

TEST_F(IconCacheTest, TheCacheStaysWithinItsBudgetByDroppingTheOldestIcons) {
  const std::string icon = png(100, 100);  // about 40 KB of noise
  // Room for three and a half icons: three fit, and a fourth needs one to be dropped.
  budget(static_cast<long long>(icon.size() * 3 + icon.size() / 2));
  for (const char* p : {"com.a", "com.b", "com.c"})
    ASSERT_TRUE(iconcache::writeIfAbsent(p, icon)) << p;
  // Files written in quick succession can carry nearly the same time, so they are dated ten
  // minutes apart, with com.a the oldest.
  age("com.a", 30);
  age("com.b", 20);
  age("com.c", 10);
  ASSERT_TRUE(iconcache::writeIfAbsent("com.d", icon));
  EXPECT_FALSE(iconcache::has("com.a"));  // the oldest made room
  for (const char* p : {"com.b", "com.c", "com.d"}) EXPECT_TRUE(iconcache::has(p)) << p;

  // Files of the folder that are no icons are never counted or touched.
  std::ofstream(scratch.path() / "progress.db") << std::string(icon.size() * 10, 'x');
  // The database file alone is ten icons in size. If it counted, the budget would be far exceeded
  // and this write could not succeed.
  ASSERT_TRUE(iconcache::writeIfAbsent("com.e", icon));
  EXPECT_TRUE(fs::exists(scratch.path() / "progress.db"));
  std::uintmax_t total = 0;
  for (const auto& e : fs::directory_iterator(scratch.path()))
    if (e.path().extension() == ".png") total += e.file_size();
  EXPECT_LE(total, icon.size() * 3 + icon.size() / 2);

  // One icon larger than the whole budget is not kept, and nothing is dropped for it.
  budget(static_cast<long long>(icon.size() / 2));
  engine::Log::takeRecent();
  EXPECT_FALSE(iconcache::writeIfAbsent("com.huge", icon));
  EXPECT_FALSE(iconcache::has("com.huge"));
  // This icon is itself over the new budget of half an icon, yet the refused write leaves it in
  // place. Reading it is refused all the same.
  EXPECT_TRUE(iconcache::has("com.e"));
  std::string bytes;
  EXPECT_FALSE(iconcache::read("com.e", &bytes)) << "a file over the budget is not read";
}

// Two holds need two releases: the picture survives the first and is gone after the second. The
// registry is process-wide and this test has no fixture, so it clears the registry itself before
// and after.
TEST(Sprites, APictureLivesWhileOneOfItsHoldersHoldsIt) {
  engine::Sprites::clear();
  ASSERT_TRUE(engine::Sprites::registerPicture("runtime:icon:x", 1, 1, {1, 2, 3, 4}));
  engine::Sprites::hold("runtime:icon:x");
  engine::Sprites::hold("runtime:icon:x");
  engine::Sprites::letGo("runtime:icon:x");
  EXPECT_NE(engine::Sprites::find("runtime:icon:x"), nullptr);
  engine::Sprites::letGo("runtime:icon:x");
  EXPECT_EQ(engine::Sprites::find("runtime:icon:x"), nullptr);
  EXPECT_EQ(engine::Sprites::holders("runtime:icon:x"), 0);
  // Letting go of what nobody holds is harmless, and leaves unheld pictures alone.
  ASSERT_TRUE(engine::Sprites::registerPicture("plain", 1, 1, {1, 2, 3, 4}));
  engine::Sprites::letGo("plain");
  engine::Sprites::letGo("");
  // A picture that was registered but never held is not removed by a release.
  EXPECT_NE(engine::Sprites::find("plain"), nullptr);
  engine::Sprites::clear();
}
