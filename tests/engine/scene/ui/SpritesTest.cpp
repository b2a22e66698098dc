/*
 * Checks that the picture store refuses bad sizes, names and byte counts, and that pictures can be
 * replaced and removed by name.
 */
#include <gtest/gtest.h>

#include "engine/scene/ui/Sprites.h"

namespace engine {
namespace {

TEST(SpritesTest, APictureIsKeptOnlyWhenItsBytesMatchItsSize) {
  Sprites::clear();
  // Four bytes go to each pixel, so 2 x 2 needs 16 and 15 is one short.
  EXPECT_FALSE(Sprites::registerPicture("promo/icon", 2, 2, std::vector<std::uint8_t>(15)));
  EXPECT_FALSE(Sprites::registerPicture("promo/icon", 0, 4, {}));
  EXPECT_FALSE(Sprites::registerPicture("", 1, 1, std::vector<std::uint8_t>(4)));
  // The byte count is right for this size, so it is the width of 8193 that gets it refused.
  EXPECT_FALSE(
      Sprites::registerPicture("promo/icon", 8193, 1, std::vector<std::uint8_t>(8193 * 4)));
  EXPECT_EQ(Sprites::find("promo/icon"), nullptr);

  ASSERT_TRUE(Sprites::registerPicture("promo/icon", 2, 1, {255, 0, 0, 255, 0, 0, 255, 128}));
  auto first = Sprites::find("promo/icon");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 2);
  EXPECT_EQ(first->rgba[7], 128);

  // Replacing it tells the front end to upload again; one holding the old copy keeps it intact.
  ASSERT_TRUE(Sprites::registerPicture("promo/icon", 1, 1, {1, 2, 3, 4}));
  auto second = Sprites::find("promo/icon");
  EXPECT_GT(second->version, first->version);
  EXPECT_EQ(first->width, 2);

  // The first removal finds the picture and the second has nothing left to remove.
  EXPECT_TRUE(Sprites::unregisterPicture("promo/icon"));
  EXPECT_FALSE(Sprites::unregisterPicture("promo/icon"));
  EXPECT_EQ(Sprites::find("promo/icon"), nullptr);
}

}  // namespace
}  // namespace engine
