#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/image/Picture.h"
#include "frontend/window/FramePixels.h"
#include "frontend/window/OffscreenContext.h"
#include "support/ScratchFolder.h"

namespace {

TEST(OffscreenContext, ClearsAndReadsBackTopRowFirst) {
  std::string why;
  auto context = frontend::OffscreenContext::create(64, 32, &why);
  if (!context) GTEST_SKIP() << "no off-screen OpenGL context: " << why;
  ASSERT_EQ(context->width(), 64);
  ASSERT_EQ(context->height(), 32);

  // Red everywhere, then green in the bottom quarter only: the rows read back must put
  // green last, since the picture is handed out top row first.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 64, 8);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  std::vector<std::uint8_t> pixels = context->readPixels();
  ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
  auto at = [&](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * 64 + x) * 4]; };
  EXPECT_EQ(at(10, 0)[0], 255);
  EXPECT_EQ(at(10, 0)[1], 0);
  EXPECT_EQ(at(63, 23)[0], 255);
  EXPECT_EQ(at(0, 24)[1], 255);
  EXPECT_EQ(at(0, 24)[0], 0);
  EXPECT_EQ(at(63, 31)[1], 255);
  EXPECT_EQ(at(63, 31)[3], 255);
}

// Tests, benches and the headless screenshot each make their own; one going away must not
// take the driver's display from the others.
TEST(OffscreenContext, ContextsComeAndGoIndependently) {
  std::string why;
  auto first = frontend::OffscreenContext::create(8, 8, &why);
  if (!first) GTEST_SKIP() << "no off-screen OpenGL context: " << why;
  auto second = frontend::OffscreenContext::create(16, 4, &why);
  ASSERT_NE(second, nullptr) << why;
  first.reset();
  ASSERT_TRUE(second->makeCurrent());
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<std::uint8_t> pixels = second->readPixels();
  ASSERT_EQ(pixels.size(), 16u * 4u * 4u);
  EXPECT_EQ(pixels[2], 255);
  EXPECT_EQ(pixels[0], 0);
  auto third = frontend::OffscreenContext::create(8, 8, &why);
  EXPECT_NE(third, nullptr) << why;
}

std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A screenshot is read a band of rows at a time; the bands must join into the same picture
// as one whole read, in the same order, whatever the height's remainder.
TEST(OffscreenContext, AFrameWrittenInBandsIsTheWholeFrame) {
  std::string why;
  const int width = 40, height = 101;
  auto context = frontend::OffscreenContext::create(width, height, &why);
  if (!context) GTEST_SKIP() << "no off-screen OpenGL context: " << why;
  glEnable(GL_SCISSOR_TEST);
  for (int y = 0; y < height; y += 7) {  // stripes that straddle every band boundary
    glScissor(0, y, width, 7);
    glClearColor(static_cast<float>(y) / height, y % 2 ? 1.0f : 0.0f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  testing_support::ScratchFolder scratch("skyway-frame-png");
  const auto banded = scratch.path() / "banded.png", whole = scratch.path() / "whole.png";
  context->bindForReading();
  ASSERT_TRUE(frontend::writeFramePng(banded, width, height, &why)) << why;
  std::vector<std::uint8_t> pixels = context->readPixels();
  ASSERT_TRUE(frontend::writePng(whole, width, height, pixels, &why)) << why;
  EXPECT_EQ(fileBytes(banded), fileBytes(whole));

  engine::Picture picture;
  ASSERT_TRUE(engine::Picture::decode(fileBytes(banded), &picture, &why)) << why;
  ASSERT_EQ(picture.height(), height);
  EXPECT_EQ(picture.rgba(), pixels);
  // The top row is GL's last stripe (y = 98: red 98/101), the bottom row its first.
  EXPECT_NEAR(picture.rgba()[0], 98 * 255 / 101, 1);
  EXPECT_EQ(picture.rgba()[(height - 1) * width * 4], 0);
}

TEST(FramePixels, ARowThatCannotBeReadLeavesNoFile) {
  testing_support::ScratchFolder scratch("skyway-frame-png");
  const auto file = scratch.path() / "cut.png";
  std::vector<std::uint8_t> row(8 * 4, 200);
  std::string why;
  EXPECT_FALSE(frontend::writePngRows(
      file, 8, 4, [&](int y) { return y < 2 ? row.data() : nullptr; }, &why));
  EXPECT_NE(why.find("could not be read"), std::string::npos) << why;
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(OffscreenContext, RefusesSizesOutOfRange) {
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{20000, 10}}) {
    std::string why;
    EXPECT_EQ(frontend::OffscreenContext::create(w, h, &why), nullptr) << w << "x" << h;
    EXPECT_NE(why.find("out of range"), std::string::npos) << why;
  }
}

}  // namespace
