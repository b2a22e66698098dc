#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/PointerDispatch.h"
#include "engine/scene/ui/RectTransform.h"
#include "support/ProcessState.h"

namespace engine {
namespace {

class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }

  RectTransform* element(const std::string& name, RectTransform* parent, float w, float h,
                         Vector2 at = {}) {
    GameObject* o = world.createObject(name, parent ? &parent->transform() : nullptr);
    auto* rect = o->addComponent<RectTransform>();
    rect->width = w;
    rect->height = h;
    rect->anchoredPosition = at;
    return rect;
  }
  static RectTransform* stretch(RectTransform* r) {
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    return r;
  }

  World world;
};

void expectRect(const ScreenRect& r, float left, float bottom, float width, float height,
                const std::string& what) {
  EXPECT_NEAR(r.left, left, 0.01f) << what;
  EXPECT_NEAR(r.bottom, bottom, 0.01f) << what;
  EXPECT_NEAR(r.width, width, 0.01f) << what;
  EXPECT_NEAR(r.height, height, 0.01f) << what;
}

TEST_F(RectTransformTest, TheShorterSideIs720AndTheLongerOneFollowsTheWindow) {
  struct Case {
    int w, h, logicalW, logicalH;
  };
  const Case cases[] = {{1280, 720, 1280, 720}, {1024, 768, 960, 720},   {2560, 1080, 1707, 720},
                        {720, 1280, 720, 1280}, {1080, 1920, 720, 1280}, {800, 800, 720, 720},
                        {0, 600, 1280, 720}};
  for (const Case& c : cases) {
    Screen::fitWindow(c.w, c.h);
    EXPECT_EQ(Screen::width(), c.logicalW) << c.w << "x" << c.h;
    EXPECT_EQ(Screen::height(), c.logicalH) << c.w << "x" << c.h;
  }
}

// An element keeps its distance from the corner or edge it hangs from, whatever the
// screen's shape; one on the default (centre) anchors stays where it always was.
TEST_F(RectTransformTest, AnAnchoredElementKeepsItsPlaceFromItsEdge) {
  struct Case {
    const char* what;
    Vector2 anchor, at;
    // Expected left/bottom on a 960 x 720 and on a 720 x 1280 screen.
    Vector2 on43, onPortrait;
  };
  const Case cases[] = {
      {"top-left", {0, 1}, {70, -70}, {22, 602}, {22, 1162}},
      {"top-right", {1, 1}, {-60, -60}, {852, 612}, {612, 1172}},
      {"bottom-left", {0, 0}, {100, 110}, {52, 62}, {52, 62}},
      {"bottom-right", {1, 0}, {-100, 110}, {812, 62}, {572, 62}},
      {"centre", {0.5f, 0.5f}, {0, -20}, {432, 292}, {312, 572}},
  };
  for (const Case& c : cases) {
    RectTransform* r = element(c.what, nullptr, 96, 96, c.at);
    r->anchorMin = r->anchorMax = c.anchor;
    Screen::setSize(960, 720);
    expectRect(r->screenRect(), c.on43.x, c.on43.y, 96, 96, std::string(c.what) + " 4:3");
    Screen::setSize(720, 1280);
    expectRect(r->screenRect(), c.onPortrait.x, c.onPortrait.y, 96, 96,
               std::string(c.what) + " portrait");
  }
}

TEST_F(RectTransformTest, StretchedAnchorsFollowTheParentLessTheirMargins) {
  Screen::setSize(1707, 720);
  RectTransform* canvas = stretch(element("Canvas", nullptr, 0, 0));
  // A panel that leaves a 120-unit band at the top, as the level panels do.
  RectTransform* panel = stretch(element("Panel", canvas, 0, -120, {0, -60}));
  expectRect(canvas->screenRect(), 0, 0, 1707, 720, "canvas");
  expectRect(panel->screenRect(), 0, 0, 1707, 600, "panel");
  // A title hanging from the panel's top, in the band above it.
  RectTransform* title = element("Title", panel, 800, 90, {0, 60});
  title->anchorMin = title->anchorMax = {0.5f, 1};
  expectRect(title->screenRect(), 453.5f, 615, 800, 90, "title");
}

// A panel designed for a landscape screen shrinks, with all it holds, to fit a narrow
// one: never cut off at the sides. Its texts shrink with it (the placement's scale).
TEST_F(RectTransformTest, APanelTooWideShrinksEvenlyToFitItsParent) {
  Screen::setSize(720, 1280);
  RectTransform* canvas = stretch(element("Canvas", nullptr, 0, 0));
  RectTransform* grid = element("Grid", canvas, 980, 560);
  RectTransform* last = element("Last", grid, 116, 116, {420, -210});
  grid->fitInside = true;
  const float k = 720.0f / 980;
  const Placement g = grid->placement();
  EXPECT_NEAR(g.scale, k, 1e-4f);
  expectRect(g.rect, 0, 640 - 280 * k, 720, 560 * k, "grid");
  expectRect(last->screenRect(), 360 + (420 - 58) * k, 640 + (-210 - 58) * k, 116 * k, 116 * k,
             "last button");
  EXPECT_TRUE(Screen::safeArea().holds(last->screenRect()));
  // Placed off-centre, it shrinks just enough to stay inside on that side too.
  grid->anchoredPosition = {0, -500};
  const ScreenRect low = grid->screenRect();
  EXPECT_NEAR(low.bottom, 0, 0.01f);
  EXPECT_LE(low.top(), 1280);
  // Where it fits, it keeps its size.
  Screen::setSize(1280, 720);
  grid->anchoredPosition = {};
  EXPECT_FLOAT_EQ(grid->placement().scale, 1);
}

// While the banner shows, the game's UI is laid out above its strip; the ads' own root,
// off the safe area, keeps the whole screen.
TEST_F(RectTransformTest, TheBannersStripIsLeftOutOfTheSafeArea) {
  RectTransform* canvas = stretch(element("Canvas", nullptr, 0, 0));
  RectTransform* pedal = element("Pedal", canvas, 130, 130, {-100, 110});
  pedal->anchorMin = pedal->anchorMax = {1, 0};
  RectTransform* ads = stretch(element("Ads", nullptr, 0, 0));
  ads->safeArea = false;
  RectTransform* banner = element("Banner", ads, 728, 90, {0, 45});
  banner->anchorMin = banner->anchorMax = {0.5f, 0};
  for (auto [w, h] : {std::pair{1280, 720}, {960, 720}, {1707, 720}, {720, 1280}}) {
    Screen::setSize(w, h);
    Screen::setBannerStrip(0);
    EXPECT_NEAR(pedal->screenRect().bottom, 45, 0.01f) << w;
    Screen::setBannerStrip(90);
    EXPECT_NEAR(pedal->screenRect().bottom, 135, 0.01f) << w;
    EXPECT_FALSE(pedal->screenRect().overlaps(banner->screenRect())) << w;
    expectRect(canvas->screenRect(), 0, 90, static_cast<float>(w), h - 90.0f, "canvas");
    EXPECT_NEAR(banner->screenRect().bottom, 0, 0.01f) << w;
  }
}

// The pointer is tested against the very rectangle that is drawn: a button inside a panel
// shrunk to fit takes presses where it shows, not where it was designed.
TEST_F(RectTransformTest, PressesLandOnAShrunkButtonWhereItShows) {
  PointerDispatch dispatch(world);
  Screen::setSize(720, 1280);
  RectTransform* panel = element("Panel", nullptr, 1280, 720);
  panel->fitInside = true;
  RectTransform* right = element("Right", panel, 200, 100, {500, 0});
  right->gameObject().addComponent<Image>();
  int clicks = 0;
  right->gameObject().addComponent<Button>()->addListener([&clicks] { ++clicks; });
  auto tap = [&](Vector2 at) {
    Input::setPointer(at, true);
    world.runFrame(1.0 / 60);
    Input::setPointer(at, false);
    world.runFrame(1.0 / 60);
  };
  const float k = 720.0f / 1280;
  tap({360 + 500 * k, 640});  // where it is drawn
  EXPECT_EQ(clicks, 1);
  tap({360 + 500 * k + 100 * k + 5, 640});  // just past its shrunk right edge
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(PointerDispatch::controlAt(world, {360 + 500 * k, 640}), &right->gameObject());
  const Vector2 local = right->screenPointToLocal({360 + 600 * k, 640 + 50 * k});
  EXPECT_NEAR(local.x, 100, 0.01f);
  EXPECT_NEAR(local.y, 50, 0.01f);
}

}  // namespace
}  // namespace engine
