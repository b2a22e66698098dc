/*
 * Draws small UI scenes into an off-screen OpenGL context and judges them by the colours of single
 * pixels. Each drawing test loads JSON into a World, passes it to drawFrame, which runs one whole
 * ImGui frame through UiRenderer, and looks up points in the returned pixels with `at`. Scenes and
 * probes use 1280 x 720 layout units with y up, while the target has half that size with its top
 * row first. The fixture builds the context, ImGui, its OpenGL backend and the renderer in that
 * order for each test, and skips the test where no context can be made.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/ui/Gui.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Sprites.h"
#include "frontend/ui/UiRenderer.h"
#include "frontend/window/OffscreenContext.h"

namespace {

constexpr int kUiWidth = 640, kUiHeight = 360;  // half of the 1280 x 720 layout

/// One UI frame drawn off-screen through ImGui, read back top row first.
class UiRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    context = frontend::OffscreenContext::create(kUiWidth, kUiHeight, &why);
    // Skipping leaves SetUp here, before any ImGui state exists, but GoogleTest still calls
    // TearDown; that is why TearDown checks `context` first.
    if (!context) GTEST_SKIP() << "no off-screen OpenGL context: " << why;
    ImGui::CreateContext();
    // Without a file name ImGui neither reads nor writes its settings file, so no window state
    // passes from one run to the next.
    ImGui::GetIO().IniFilename = nullptr;
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330 core"));
    ASSERT_TRUE(renderer.init(SKYWAY_ASSETS, &why)) << why;
    // The layout size, not the target's: both are 16:9, so everything shrinks by exactly one half
    // in each direction.
    engine::Screen::setSize(1280, 720);
  }
  void TearDown() override {
    if (!context) return;
    engine::Sprites::clear();
    // The backend keeps its data in the ImGui context and frees OpenGL objects here, so it has to
    // go before DestroyContext and while the off-screen context still exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
  }

  // Nothing is drawn by renderer.draw itself until ImGui::Render has closed the frame and
  // RenderDrawData has sent its lists to OpenGL. The clear to opaque black comes before that, and
  // the tests rely on it: a point nothing covers reads 0, 0, 0.
  std::vector<std::uint8_t> drawFrame(engine::World& world, bool watchOnly = false) {
    ImGuiIO& io = ImGui::GetIO();
    // No platform backend runs here, so size and time step are set by hand; ImGui demands a time
    // step above zero from the second frame on.
    io.DisplaySize = ImVec2(kUiWidth, kUiHeight);
    io.DeltaTime = 1.0f / 60;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    renderer.draw(world, kUiWidth, kUiHeight, watchOnly);
    ImGui::Render();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    return context->readPixels();
  }
  /// The pixel at a point of the 1280 x 720 layout, y up.
  static const std::uint8_t* at(const std::vector<std::uint8_t>& pixels, int x, int y) {
    // For example (240, 360) becomes column 120, row 180, so byte (180 * 640 + 120) * 4 = 461280.
    // The clamp matters at the edges: y = 0 would give row 360, one past the last. The pointer
    // leads into `pixels` and is good only as long as that vector lives.
    int px = std::clamp(x * kUiWidth / 1280, 0, kUiWidth - 1);
    int py = std::clamp((720 - y) * kUiHeight / 720, 0, kUiHeight - 1);
    return &pixels[(static_cast<size_t>(py) * kUiWidth + px) * 4];
  }

  // Members are destroyed in reverse order, so declaring the context first keeps it alive until
  // the renderer is gone.
  std::unique_ptr<frontend::OffscreenContext> context;
  frontend::UiRenderer renderer;
};

TEST_F(UiRendererTest, DrawsPicturesTextsSliderFillsAndTheGuiList) {
  // A run-time picture: solid blue.
  std::vector<std::uint8_t> blue(8 * 8 * 4);
  // The vector starts zeroed, so setting bytes 2 and 3 of each pixel gives full blue and full
  // alpha.
  for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  ASSERT_TRUE(engine::Sprites::registerPicture("test/blue", 8, 8, blue));

  engine::World world;
  std::string why;
  // Positions count from the canvas centre (640, 360): Red at [-400, 0] is centred on (240, 360)
  // and Icon at [0, 200] on (640, 560). Hidden would cover the whole canvas in white if it were
  // drawn.
  ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform", "width": 1280, "height": 720}],
     "children": [
      {"name": "Red", "components": [
        {"type": "RectTransform", "width": 200, "height": 200, "anchoredPosition": [-400, 0]},
        {"type": "Image", "color": [1, 0, 0, 1]}]},
      {"name": "Icon", "components": [
        {"type": "RectTransform", "width": 200, "height": 200, "anchoredPosition": [0, 200]},
        {"type": "Image", "sprite": "test/blue"}]},
      {"name": "Hidden", "active": false, "components": [
        {"type": "RectTransform", "width": 1280, "height": 720},
        {"type": "Image", "color": [1, 1, 1, 1]}]},
      {"name": "Bar", "components": [
        {"type": "RectTransform", "width": 400, "height": 40, "anchoredPosition": [300, -200]},
        {"type": "Slider", "maxValue": 100, "value": 25}],
       "children": [
        {"name": "Fill", "components": [
          {"type": "RectTransform", "width": 400, "height": 40},
          {"type": "Image", "color": [0, 1, 0, 1]}]}]},
      {"name": "Title", "components": [
        {"type": "RectTransform", "width": 600, "height": 100, "anchoredPosition": [300, 150]},
        {"type": "Text", "text": "SKYWAY", "fontSize": 60, "color": [1, 1, 0, 1]}]}]}
  ]})"),
                                      "ui", &why))
      << why;
  engine::Gui::drawTexture(40, 600, 80, 80, "test/blue");

  std::vector<std::uint8_t> pixels = drawFrame(world);
  // Each channel may be off by up to 39, which leaves room for blending and filtering but still
  // tells the pure colours apart.
  auto is = [&](int x, int y, int r, int g, int b) {
    const std::uint8_t* p = at(pixels, x, y);
    return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
  };
  EXPECT_TRUE(is(240, 360, 255, 0, 0)) << "a plain rectangle in its colour";
  EXPECT_TRUE(is(640, 560, 0, 0, 255)) << "a picture registered at run time";
  EXPECT_TRUE(is(940, 400, 0, 0, 0)) << "nothing of a hidden panel";
  // The slider at a quarter: its fill covers the bar's first quarter only.
  EXPECT_TRUE(is(760 + 50, 160, 0, 255, 0));
  // The bar is centred on x = 940 and 400 wide, so it runs from 740 to 1140 and a quarter ends at
  // 840: the probe at 810 is in the fill, this one at 1060 is past it.
  EXPECT_TRUE(is(760 + 300, 160, 0, 0, 0));
  // The immediate-mode GUI counts from the top-left: y 600..680 down is 40..120 up.
  EXPECT_TRUE(is(80, 80, 0, 0, 255)) << "a GUI texture";
  int yellow = 0;
  // Steps of two layout units visit each pixel of the title's rectangle once, 15000 in all.
  // Counting a modest number of yellow ones avoids depending on the exact shape or place of a
  // letter.
  for (int x = 640; x < 1240; x += 2)
    for (int y = 460; y < 560; y += 2) yellow += is(x, y, 255, 255, 0);
  EXPECT_GT(yellow, 50) << "the title's letters";
}

TEST_F(UiRendererTest, WatchingLeavesOutWhatAPlayerPressesAndKeepsTheReadouts) {
  // A replay takes no clicks: its driving pads and buttons would only be pressed in vain.
  engine::World world;
  std::string why;
  // Caption has no Button of its own, so it can only disappear along with its parent; Gas has no
  // Button either and is known by its tag.
  ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform", "width": 1280, "height": 720}],
     "children": [
      {"name": "Pause", "components": [
        {"type": "RectTransform", "width": 200, "height": 200, "anchoredPosition": [-400, 0]},
        {"type": "Image", "color": [1, 0, 0, 1]}, {"type": "Button"}],
       "children": [
        {"name": "Caption", "components": [
          {"type": "RectTransform", "width": 100, "height": 100},
          {"type": "Image", "color": [1, 1, 0, 1]}]}]},
      {"name": "Gas", "tag": "TouchControl", "components": [
        {"type": "RectTransform", "width": 200, "height": 200, "anchoredPosition": [400, 0]},
        {"type": "Image", "color": [0, 1, 0, 1]}]},
      {"name": "Clock", "components": [
        {"type": "RectTransform", "width": 200, "height": 200, "anchoredPosition": [0, 200]},
        {"type": "Image", "color": [0, 0, 1, 1]}]}]}
  ]})"),
                                      "ui", &why))
      << why;
  struct Probe {
    const char* what;
    int x, y, r, g, b;
  } probes[] = {{"the button", 160, 360, 255, 0, 0},  // beside its caption
                {"the button's caption", 240, 360, 255, 255, 0},
                {"the touch pad", 1040, 360, 0, 255, 0},
                {"the readout", 640, 560, 0, 0, 255}};
  // The same world is drawn in play first, which proves that every probe hits its element; a
  // colour missing in the second pass is then due to `watchOnly` alone.
  for (bool watching : {false, true}) {
    std::vector<std::uint8_t> pixels = drawFrame(world, watching);
    for (const Probe& p : probes) {
      const std::uint8_t* px = at(pixels, p.x, p.y);
      bool shown =
          std::abs(px[0] - p.r) < 40 && std::abs(px[1] - p.g) < 40 && std::abs(px[2] - p.b) < 40;
      bool expected = !watching || std::string(p.what) == "the readout";
      EXPECT_EQ(shown, expected) << p.what << (watching ? " while watching" : " in play");
    }
  }
}

TEST_F(UiRendererTest, PackagedPicturesAreFoundBySpriteName) {
  engine::World world;
  std::string why;
  ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(R"({"objects": [
    {"name": "Lock", "components": [
      {"type": "RectTransform", "width": 400, "height": 400},
      {"type": "Image", "sprite": "ui/btn_play"}]}]})"),
                                      "ui", &why))
      << why;
  std::vector<std::uint8_t> pixels = drawFrame(world);
  const std::uint8_t* centre = at(pixels, 760, 330);  // right of the icon, on the green face
  // Green only has to lead red and blue by more than 40, so the picture's exact shade is left
  // open.
  EXPECT_GT(int{centre[1]}, centre[0] + 40) << "the play button's green";
  EXPECT_GT(int{centre[1]}, centre[2] + 40);
}

TEST_F(UiRendererTest, AFillBelowOneDrawsOnlyItsShareTheWayItsMethodCuts) {
  // A white square of 400 x 400 in the middle (x 440..840, y 160..560), a quarter filled,
  // probed 60 units in from each corner: which corners show white.
  struct Case {
    const char* method;
    bool topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {"horizontal", true, false, true, false},  // from the left
      {"vertical", false, false, true, true},    // from the bottom
      {"radial", false, true, false, false},     // clockwise from the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    engine::World world;
    std::string why;
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Dial", "components": [
        {"type": "RectTransform", "width": 400, "height": 400},
        {"type": "Image", "fillAmount": 0.25}]}]})");
    // Index 1 is the Image, so the order of the components in the JSON above matters.
    scene["objects"][0]["components"][1]["fillMethod"] = c.method;
    ASSERT_TRUE(world.loadSceneFromJson(scene, "ui", &why)) << why;
    std::vector<std::uint8_t> pixels = drawFrame(world);
    auto white = [&](int x, int y) { return at(pixels, x, y)[0] > 200; };
    // A quarter of 400 is 100: horizontal fills x 440..540, which holds the probes at 500, and
    // vertical fills y 160..260, which holds those at 220. A quarter turn clockwise from the top
    // is the upper right square, so only (780, 500) is lit.
    EXPECT_EQ(white(500, 500), c.topLeft);
    EXPECT_EQ(white(780, 500), c.topRight);
    EXPECT_EQ(white(500, 220), c.bottomLeft);
    EXPECT_EQ(white(780, 220), c.bottomRight);
  }
}

TEST_F(UiRendererTest, ALongTextWrapsWithinItsRectangle) {
  engine::World world;
  std::string why;
  ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(R"({"objects": [
    {"name": "Notice", "components": [
      {"type": "RectTransform", "width": 300, "height": 400},
      {"type": "Text", "text": "WE CARE ABOUT YOUR PRIVACY AND DATA", "fontSize": 40}]}]})"),
                                      "ui", &why))
      << why;
  std::vector<std::uint8_t> pixels = drawFrame(world);
  // Lit pixels stay inside x 490..790, and span several lines from top to bottom.
  int top = 720, bottom = 0, outside = 0;
  // Starting at 2 and ending at 720 maps to rows 359 up to 0, each once; y = 0 would only be
  // clamped onto the last row again.
  for (int y = 2; y <= 720; y += 2)
    for (int x = 0; x < 1280; x += 2)
      if (at(pixels, x, y)[0] > 128) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // Six units, or three pixels, of slack on each side allow for soft letter edges.
        if (x < 484 || x > 796) ++outside;
      }
  EXPECT_EQ(outside, 0);
  // One line of size 40 cannot span more than 120 units. If nothing is lit, `top` and `bottom`
  // keep their starting values, the difference is -720 and the test fails, so an empty picture
  // does not pass.
  EXPECT_GT(bottom - top, 3 * 40);
}

// The packaged fonts' atlas is kept as coverage only (a quarter of RGBA's memory), drawn as
// white with that coverage; the letters of the test above come out in their own colour.
TEST_F(UiRendererTest, TheFontAtlasIsOneChannelOfCoverage) {
  // No frame is drawn in this test, so the atlas texture must already exist when SetUp ends.
  auto texture = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(ImGui::GetIO().Fonts->TexID));
  ASSERT_NE(texture, 0u);
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint format = 0, swizzle[4] = {};
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  EXPECT_EQ(format, GL_R8);
  // Sampling gives a constant one for red and the stored channel for alpha: a stored 128 reads as
  // red 1 with alpha of about a half, which the text's colour can then tint.
  EXPECT_EQ(swizzle[0], GL_ONE);
  EXPECT_EQ(swizzle[3], GL_RED);
}

}  // namespace
