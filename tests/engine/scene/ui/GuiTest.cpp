/*
 * Checks how long the items added in a GUI pass last: until the next frame replaces them, and not
 * into another world. A small component adds one label and one texture per pass, and the tests run
 * frames and read the shared list through Gui::items().
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/scene/ui/Gui.h"

namespace engine {
namespace {

/// Adds one label per GUI pass while `draw` is on.
class GuiLabeller : public Component {
  SKYWAY_COMPONENT_DECL(GuiLabeller)
 public:
  bool draw = true;
  int passes = 0;
  void onGUI() override {
    if (!draw) return;
    // Counted only when drawing, so the label's text tells which pass made it: after two frames
    // "pass 2" must be the one left.
    ++passes;
    Gui::label(10, 20, 100, 30, "pass " + std::to_string(passes), 22, {1, 0, 0, 1});
    Gui::drawTexture(5, 6, 64, 8, "ui/bike_needle", -90, 5, 10);
  }
};

SKYWAY_COMPONENT(GuiLabeller, Component) {
  t.field("draw", &GuiLabeller::draw, "adds items in the GUI pass");
}

TEST(GuiTest, ItemsBelongToTheFrameThatAddedThem) {
  // The list is not owned by a World, so items left by an earlier test are dropped first.
  Gui::clear();
  World world;
  auto* labeller = world.createObject("Hud")->addComponent<GuiLabeller>();
  world.runFrame(1.0 / 60);
  world.runFrame(1.0 / 60);
  const auto& items = Gui::items();
  ASSERT_EQ(items.size(), 2u) << "the previous frame's items are dropped";
  EXPECT_EQ(items[0].kind, GuiItem::Kind::Label);
  EXPECT_EQ(items[0].text, "pass 2");
  EXPECT_EQ(items[0].fontSize, 22);
  EXPECT_EQ(items[1].kind, GuiItem::Kind::Texture);
  EXPECT_EQ(items[1].texture, "ui/bike_needle");
  EXPECT_FLOAT_EQ(items[1].angle, -90);
  EXPECT_FLOAT_EQ(items[1].pivotY, 10);

  labeller->draw = false;
  world.runFrame(1.0 / 60);
  EXPECT_TRUE(Gui::items().empty()) << "a frame that draws nothing shows nothing";
}

TEST(GuiTest, AnotherWorldDoesNotSeeTheItemsOfThePrevious) {
  Gui::clear();
  {
    World first;
    first.createObject("Hud")->addComponent<GuiLabeller>();
    first.runFrame(1.0 / 60);
    EXPECT_EQ(Gui::items().size(), 2u);
  }
  World second;
  EXPECT_TRUE(Gui::items().empty());
}

}  // namespace
}  // namespace engine
