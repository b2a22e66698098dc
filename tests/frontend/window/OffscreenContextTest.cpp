#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "frontend/window/OffscreenContext.h"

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

TEST(OffscreenContext, RefusesSizesOutOfRange) {
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{20000, 10}}) {
    std::string why;
    EXPECT_EQ(frontend::OffscreenContext::create(w, h, &why), nullptr) << w << "x" << h;
    EXPECT_NE(why.find("out of range"), std::string::npos) << why;
  }
}

}  // namespace
