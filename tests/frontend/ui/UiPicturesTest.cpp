#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/ui/Sprites.h"
#include "frontend/ui/UiPictures.h"
#include "frontend/window/OffscreenContext.h"

namespace {

using Clock = std::chrono::steady_clock;

class UiPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    context = frontend::OffscreenContext::create(16, 16, &why);
    if (!context) GTEST_SKIP() << "no off-screen OpenGL context: " << why;
    pictures.setFolder(std::filesystem::path(SKYWAY_ASSETS) / "pictures");
  }
  void TearDown() override { engine::Sprites::clear(); }

  std::unique_ptr<frontend::OffscreenContext> context;
  frontend::UiPictures pictures;
};

// A packaged file and a picture registered at run time: kept while in use, let go once idle
// or all at once, and made again, whole, when asked for after that.
TEST_F(UiPicturesTest, IdlePicturesAreLetGoAndComeBackWhenAskedForAgain) {
  std::vector<std::uint8_t> rgba(8 * 4 * 4, 200);
  ASSERT_TRUE(engine::Sprites::registerPicture("made/at_run_time", 8, 4, rgba));
  const std::string names[] = {"ui/btn_play", "made/at_run_time"};
  int widths[2] = {};
  for (int i = 0; i < 2; ++i) {
    const frontend::UiPicture* picture = pictures.find(names[i]);
    ASSERT_NE(picture, nullptr) << names[i];
    EXPECT_NE(picture->texture, 0u);
    widths[i] = picture->width;
  }
  EXPECT_EQ(widths[1], 8);

  pictures.releaseUnused(Clock::now());
  EXPECT_EQ(pictures.size(), 2u) << "both were just asked for";

  pictures.releaseUnused(Clock::now() + frontend::UiPictures::kIdleRelease +
                         std::chrono::seconds(1));
  EXPECT_EQ(pictures.size(), 0u);

  for (int i = 0; i < 2; ++i) {
    const frontend::UiPicture* picture = pictures.find(names[i]);
    ASSERT_NE(picture, nullptr) << names[i] << " is read again at once";
    EXPECT_NE(picture->texture, 0u);
    EXPECT_EQ(picture->width, widths[i]);
  }
  EXPECT_EQ(pictures.size(), 2u);

  pictures.releaseAll();  // as the scene that drew them is replaced
  EXPECT_EQ(pictures.size(), 0u);
  const frontend::UiPicture* again = pictures.find(names[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->texture, 0u);
}

}  // namespace
