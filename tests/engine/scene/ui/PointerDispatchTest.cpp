/*
 * Checks which control a pointer press reaches, and what buttons and sliders do with it. The tests
 * set the pointer through Input and run a frame for each change; they read the outcome from the
 * names that button listeners add to a shared list, or from the slider's value. Input is shared by
 * the whole process, so its state is reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/PointerDispatch.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"
#include "support/ProcessState.h"

namespace engine {
namespace {

// A 1280 x 720 screen: a rectangle centred at (x, y) from the screen centre is at
// (640 + x, 360 + y) on the screen.
class PointerDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }

  GameObject* element(const std::string& name, GameObject* parent, float w, float h, float x,
                      float y) {
    GameObject* o = world.createObject(name, parent ? &parent->transform() : nullptr);
    auto* rect = o->addComponent<RectTransform>();
    rect->width = w;
    rect->height = h;
    rect->anchoredPosition = {x, y};
    return o;
  }
  // The image gives the button a picture to be pressed on, and the listener records the name. The
  // name is captured by value because the parameter is gone by the time a click arrives.
  Button* button(const std::string& name, GameObject* parent, float w, float h, float x, float y) {
    GameObject* o = element(name, parent, w, h, x, y);
    o->addComponent<Image>();
    auto* b = o->addComponent<Button>();
    b->addListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void frame() { world.runFrame(1.0 / 60); }
  /// Presses at one point, lets go at another, one frame each.
  void tap(Vector2 down, Vector2 up) {
    Input::setPointer(down, true);
    frame();
    Input::setPointer(up, false);
    frame();
  }

  World world;
  // Declared after the world because it is built from it. The tests do not call it to deliver a
  // press; they only run frames.
  PointerDispatch dispatch{world};
  std::vector<std::string> clicks;
};

TEST_F(PointerDispatchTest, PressGoesToTheTopmostShownControlThatTakesIt) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas capture nothing and work on the objects
    // handed to them.
    void (*arrange)(Button& under, Button& over, GameObject& cover);
    std::vector<std::string> clicked;
  };
  const Case cases[] = {
      {"the later of two overlapping buttons is on top",
       [](Button&, Button&, GameObject&) {},
       {"over"}},
      {"a hidden button lets the press through",
       [](Button&, Button& over, GameObject&) { over.gameObject().setActive(false); },
       {"under"}},
      {"a button that may not be pressed keeps the press to itself",
       [](Button&, Button& over, GameObject&) { over.interactable = false; },
       {}},
      {"a panel's picture over both lets the press through, as a scripted click would",
       [](Button&, Button&, GameObject& cover) { cover.setActive(true); },
       {"over"}},
      {"a hidden button inside a shown one leaves the press to the outer",
       [](Button& under, Button& over, GameObject&) {
         over.gameObject().transform().setParent(&under.gameObject().transform());
         over.gameObject().setActive(false);
       },
       {"under"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    GameObject* canvas = element("Canvas", nullptr, 1280, 720, 0, 0);
    // On the screen this one covers x 540..740 and the next 590..790, both y 310..410, so the
    // press at (700, 360) lies inside both.
    Button* under = button("under", canvas, 200, 100, 0, 0);
    Button* over = button("over", canvas, 200, 100, 50, 0);
    GameObject* cover = element("Cover", nullptr, 1280, 720, 0, 0);
    cover->addComponent<Image>();
    cover->setActive(false);
    c.arrange(*under, *over, *cover);
    tap({700, 360}, {700, 360});
    EXPECT_EQ(clicks, c.clicked);
    // Each case builds its own elements, so these must be gone before the next one; the frame that
    // follows carries out the destruction.
    world.destroy(canvas);
    world.destroy(cover);
    frame();
  }
}

TEST_F(PointerDispatchTest, APressOnALabelOrPictureInsideAButtonClicksTheButton) {
  GameObject* canvas = element("Canvas", nullptr, 1280, 720, 0, 0);
  Button* play = button("play", canvas, 300, 100, 0, 0);
  // Centred at x 640 - 80 = 560, it covers 510..610, inside the button's 490..790. The press
  // therefore meets the label first, while the control found is the button around it.
  GameObject* label = element("Label", &play->gameObject(), 100, 40, -80, 0);
  label->addComponent<Text>()->text = "PLAY";
  EXPECT_EQ(PointerDispatch::elementAt(world, {560, 360}), label);
  EXPECT_EQ(PointerDispatch::controlAt(world, {560, 360}), &play->gameObject());
  tap({560, 360}, {560, 360});
  EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

TEST_F(PointerDispatchTest, AButtonClicksOnlyWhenLetGoOverIt) {
  GameObject* canvas = element("Canvas", nullptr, 1280, 720, 0, 0);
  // Covers x 240..440; the right one covers 840..1040. The presses at x 340 and 940 hit their
  // centres.
  button("left", canvas, 200, 100, -300, 0);
  button("right", canvas, 200, 100, 300, 0);
  Input::setPointer({340, 360}, true);
  frame();
  EXPECT_TRUE(clicks.empty()) << "a press alone clicks nothing";
  EXPECT_EQ(dispatch.pressed()->name(), "left");
  Input::setPointer({940, 360}, true);
  frame();
  Input::setPointer({940, 360}, false);
  frame();
  EXPECT_TRUE(clicks.empty()) << "sliding off onto another button cancels both";
  EXPECT_EQ(dispatch.pressed(), nullptr);

  // The point (640, 600) is over neither button, so only the release lands on "left".
  tap({640, 600}, {340, 360});
  EXPECT_TRUE(clicks.empty()) << "a press that started elsewhere is no click";
  tap({340, 360}, {340, 360});
  EXPECT_EQ(clicks, std::vector<std::string>{"left"});
}

TEST_F(PointerDispatchTest, AButtonHiddenBetweenPressAndReleaseDoesNotClick) {
  GameObject* canvas = element("Canvas", nullptr, 1280, 720, 0, 0);
  button("b", canvas, 200, 100, 0, 0);
  Input::setPointer({640, 360}, true);
  frame();
  canvas->setActive(false);
  Input::setPointer({640, 360}, false);
  frame();
  EXPECT_TRUE(clicks.empty());
  // One full tap must give exactly one click, which shows that the abandoned press left nothing
  // behind.
  canvas->setActive(true);
  tap({640, 360}, {640, 360});
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerDispatchTest, ASliderFollowsTheHeldPointerAcrossItsWidth) {
  GameObject* canvas = element("Canvas", nullptr, 1280, 720, 0, 0);
  GameObject* bar = element("Volume", canvas, 400, 40, 0, 0);  // x 440..840
  auto* slider = bar->addComponent<Slider>();
  slider->setMaxValue(10);
  slider->setMinValue(2);
  GameObject* fill = element("Fill", bar, 390, 30, 0, 0);
  fill->addComponent<Image>();

  Input::setPointer({540, 360}, true);  // a quarter in, on the fill's picture
  frame();
  // The pointer is (540 - 440) / 400 = 0.25 of the way along, and 2 + 0.25 * (10 - 2) = 4.
  EXPECT_FLOAT_EQ(slider->value(), 4);
  Input::setPointer({2000, 100}, true);  // dragged far past the right end, off the bar
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 10);
  // Released at x 0, which would give the minimum of 2 if the release still moved the slider.
  Input::setPointer({0, 100}, false);  // let go: the value stays where it was dragged
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 10);

  slider->interactable = false;
  // This is the bar's left end, so a slider that took the press would drop to 2.
  tap({440, 360}, {440, 360});
  EXPECT_FLOAT_EQ(slider->value(), 10) << "a slider the player may not drag stays";
}

}  // namespace
}  // namespace engine
