// The riding area around the motorbike in the packaged "Bike_Playground": the bounds that put
// a bike that has left the ground back at the start, the R pick-up, the gear shown after
// either, the pause with its way back to the menu, the layout of the controls and the
// dashboard, and the chase camera kept out of the scenery.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BikePlaygroundFixture.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Gui.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/services/Application.h"
#include "game/vehicles/bike/BikePause.h"
#include "game/vehicles/bike/BikerAnim.h"
#include "game/vehicles/bike/PlaygroundBounds.h"
#include "game/vehicles/bike/SpeedoMeter.h"
#include "game/vehicles/bike/camSwitcher.h"
#include "game/vehicles/bike/createRagDoll.h"

using namespace engine;

namespace {

/// Where the start puts the bike, world metres.
constexpr float kStartX = 0, kStartZ = -11;

/// A lean or pitch in degrees either side of upright (Euler angles read 0..360).
float offUpright(float degrees) {
  return std::min(degrees, 360 - degrees);
}

/// A screen rectangle, logical pixels from the top-left.
struct Box {
  std::string name;
  float left, top, right, bottom;
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

Box boxOf(const std::string& name, float x, float y, float width, float height) {
  return {name, x, y, x + width, y + height};
}

/// A scene rectangle on the screen, top-left based like the immediate-mode GUI.
Box boxOf(const GameObject& object) {
  // Where the UI draws it, anchors and all.
  const engine::ScreenRect r = object.getComponent<RectTransform>()->screenRect();
  float screenHeight = static_cast<float>(Screen::height());
  return {object.name(), r.left, screenHeight - r.top(), r.right(), screenHeight - r.bottom};
}

}  // namespace

class BikeRidingArea : public BikePlayground {
 protected:
  Rigidbody& body() { return *object("rigid_bike").getComponent<Rigidbody>(); }
  PlaygroundBounds& bounds() { return *object("RidingArea").getComponent<PlaygroundBounds>(); }
  BikePause& pause() { return *object("gameScenario").getComponent<BikePause>(); }
  Vector3 bikeAt() { return object("rigid_bike").transform().position(); }
  void tap(const char* key) {
    Input::setKey(key, true);
    frames(1);
    Input::setKey(key, false);
    frames(1);
  }
  /// The bike standing and upright where the start puts it, in first gear, its rider on it.
  void expectBackAtTheStart() {
    Vector3 p = bikeAt();
    EXPECT_NEAR(p.x, kStartX, 0.3);
    EXPECT_NEAR(p.z, kStartZ, 0.3);
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(body().velocity().magnitude(), 1.0f);
    Vector3 e = object("rigid_bike").transform().eulerAngles();
    EXPECT_LT(offUpright(e.x), 5.0f);
    EXPECT_LT(offUpright(e.z), 5.0f);
    EXPECT_FALSE(bike().crashed);
    EXPECT_EQ(bike().CurrentGear, 0);
    EXPECT_EQ(bike().overlayTexts.at(1), "1") << "the gear shown";
    EXPECT_FALSE(object("biker").getComponent<BikerAnim>()->ragdollOut());
    EXPECT_EQ(world.findObject(bikerig::kRagDollName, false), nullptr);
  }
};

TEST_F(BikeRidingArea, ABikeThatLeavesTheGroundIsPutBackAtTheStart) {
  struct Case {
    const char* what;
    Vector3 at;
    Vector3 velocity;
    bool putBack;
  } cases[] = {
      {"past the left edge", {-62, 1, 40}, {-20, 0, 0}, true},
      {"past the right edge", {62, 1, 40}, {20, 0, 0}, true},
      {"past the far end", {0, 1, 352}, {0, 0, 30}, true},
      {"behind the start", {0, 1, -52}, {0, 0, -30}, true},
      {"fallen below the ground", {30, -3, 100}, {0, -10, 0}, true},
      {"high over the ground in a jump", {0, 12, 140}, {0, 0, 25}, false},
      {"on the deck", {-20, 2.2f, 51}, {0, 0, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frames(30);
    int before = bounds().resets;
    bike().CurrentGear = 5;  // as if it left at full speed
    body().teleport(c.at, Quaternion::euler(0, 0, 30), true);
    body().setVelocity(c.velocity);
    frames(3);
    EXPECT_EQ(bounds().resets, before + (c.putBack ? 1 : 0));
    if (!c.putBack) continue;
    frames(60);
    expectBackAtTheStart();
    EXPECT_EQ(bounds().resets, before + 1) << "once";
  }
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(BikeRidingArea, FullPowerOffTheSideEndsBackOnTheGround) {
  // The ride that used to end outside the playground: full power and a turn.
  frames(30);
  body().teleport({50, 1, 40}, Quaternion::euler(0, 90, 0), true);
  Input::setKey("2", true);
  int frame = 0;
  while (bounds().resets == 0 && frame < 60 * 20) {
    frames(1);
    ++frame;
  }
  Input::setKey("2", false);
  ASSERT_EQ(bounds().resets, 1) << "still out after " << frame << " frames";
  frames(60);
  expectBackAtTheStart();
}

TEST_F(BikeRidingArea, RPicksTheFallenBikeUpOncePerPressAndShowsFirstGear) {
  Input::setKey("2", true);
  frames(240);
  Input::setKey("2", false);
  ASSERT_GT(bike().CurrentGear, 1);
  // Down on its side where it stood, still in the gear it crashed in.
  body().teleport(bikeAt() + Vector3{0, 0.2f, 0}, Quaternion::euler(0, 0, 85), true);
  frames(60);
  ASSERT_TRUE(bike().crashed);
  ASSERT_GT(bike().CurrentGear, 1) << "the gearbox alone keeps the gear at a standstill";

  // Held for a second: picked up once where it lies, not lifted a little more in every step.
  const Vector3 lying = bikeAt();
  Input::setKey("r", true);
  frames(60);
  EXPECT_LT(bikeAt().y, lying.y + 0.5f);
  Input::setKey("r", false);
  frames(60);
  Vector3 now = bikeAt();
  EXPECT_NEAR(now.x, lying.x, 0.3);
  EXPECT_NEAR(now.z, lying.z, 0.3) << "the wheels, still spinning from the ride, are stopped";
  Vector3 e = object("rigid_bike").transform().eulerAngles();
  EXPECT_LT(offUpright(e.z), 5.0f);
  EXPECT_FALSE(bike().crashed);
  EXPECT_EQ(bike().overlayTexts.at(1), "1");
  EXPECT_FALSE(object("biker").getComponent<BikerAnim>()->ragdollOut());

  // Right Shift + R: back at the start, also in first gear.
  Input::setKey("2", true);
  frames(180);
  Input::setKey("2", false);
  ASSERT_GT(bike().CurrentGear, 0);
  Input::setKey("right shift", true);
  tap("r");
  Input::setKey("right shift", false);
  frames(60);
  expectBackAtTheStart();
}

TEST_F(BikeRidingArea, EscAndPPauseAndResumeTheRide) {
  AudioListener::setVolume(0.5f);  // the menu's sound setting, whatever it is
  frames(1);
  EXPECT_TRUE(engine::Application::isEscapeClaimed()) << "the window leaves Esc to the ride";
  for (const char* key : {"escape", "p"}) {
    SCOPED_TRACE(key);
    Input::setKey("2", true);
    frames(60);
    tap(key);
    EXPECT_TRUE(pause().paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EXPECT_TRUE(object("PausePanel").activeInHierarchy());
    for (const char* hidden : {"TouchControls", "BikeBack", "Dashboard"})
      EXPECT_FALSE(object(hidden).activeInHierarchy()) << hidden;
    // Standing still under the panel, keys or not; the overlay makes way for it.
    Vector3 held = bikeAt();
    Input::setKey("right shift", true);
    tap("r");
    Input::setKey("right shift", false);
    frames(60);
    EXPECT_EQ(bikeAt().z, held.z);
    Gui::clear();
    frames(1);
    EXPECT_TRUE(Gui::items().empty());

    tap(key);
    EXPECT_FALSE(pause().paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    EXPECT_FALSE(object("PausePanel").activeInHierarchy());
    EXPECT_TRUE(object("TouchControls").activeInHierarchy());
    frames(30);
    EXPECT_GT(bikeAt().z, held.z + 1) << "riding on, not put back by a key pressed in the pause";
    Input::setKey("2", false);
  }
}

TEST_F(BikeRidingArea, TheWindowLosingTheFocusPausesTheRideAndOnlyThePlayerResumesIt) {
  frames(1);
  for (int away = 0; away < 2; ++away) {
    // Asked for one frame, as the front end asks; a second time under the panel changes
    // nothing (never a toggle, as Esc is).
    engine::Application::setAwayPauseAsked(true);
    frames(1);
    engine::Application::setAwayPauseAsked(false);
    frames(30);
    EXPECT_TRUE(pause().paused) << "away " << away;
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(object("PausePanel").activeInHierarchy());
  }
  tap("escape");
  EXPECT_FALSE(pause().paused);
  frames(30);
  EXPECT_FALSE(pause().paused) << "a stale ask must not pause it again";
}

TEST_F(BikeRidingArea, TheBackButtonPausesAndBikeMenuGoesToTheMainMenu) {
  frames(10);
  ASSERT_TRUE(object("BikeBack").getComponent<Button>()->click());
  EXPECT_TRUE(pause().paused);
  ASSERT_TRUE(object("BikeResume").getComponent<Button>()->click());
  EXPECT_FALSE(pause().paused);
  tap("escape");
  ASSERT_TRUE(object("BikeMenu").getComponent<Button>()->click());
  frames(1);
  EXPECT_EQ(world.sceneName(), "Stunt_MainMenu");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  EXPECT_FALSE(engine::Application::isEscapeClaimed()) << "the menu's Esc opens the settings again";
}

TEST_F(BikeRidingArea, ControlsAndDashboardDoNotOverlapAndTheNeedlesStayInsideTheDials) {
  struct Shape {
    int width, height;
    const char* what;
  };
  for (auto [width, height, what] :
       {Shape{1280, 720, "1280 x 720"}, Shape{960, 720, "1024 x 768"},
        Shape{1707, 720, "2560 x 1080"}, Shape{720, 1280, "720 x 1280"}}) {
    SCOPED_TRACE(what);
    Screen::setSize(width, height);
    frames(1);
    std::vector<Box> drawn;
    // The help lines are one block of rows; the texts above them each stand alone.
    const auto& labels = bike().overlay().labels;
    Box help = boxOf("help lines", labels[4].x, labels[4].y, 0, 0);
    for (size_t i = 0; i < labels.size(); ++i) {
      const BikeOverlayLabel& l = labels[i];
      if (!l.box) {
        drawn.push_back(boxOf(l.text, l.x, l.y, l.width, l.height));
        continue;
      }
      help = {help.name, std::min(help.left, l.x), std::min(help.top, l.y),
              std::max(help.right, l.x + l.width), std::max(help.bottom, l.y + l.height)};
    }
    drawn.push_back(help);
    const auto& dials = object("Dashboard").getComponent<SpeedoMeter>()->drawn;
    ASSERT_EQ(dials.size(), 4u);
    for (size_t dial : {0u, 2u}) {
      const DashboardDraw& face = dials[dial];
      const DashboardDraw& needle = dials[dial + 1];
      drawn.push_back(boxOf(face.texture, face.x, face.y, face.width, face.height));
      // The needle turns about the dial's middle and must end short of the rim.
      EXPECT_NEAR(needle.pivotX, face.x + face.width / 2, 1.0);
      EXPECT_NEAR(needle.pivotY, face.y + face.height / 2, 1.0);
      EXPECT_LT(needle.width, 0.9f * face.width / 2) << face.texture;
    }
    std::vector<Box> all = drawn;
    for (const char* name : {"JoyRight", "JoyLeft", "Button_X", "Button_R", "Button_Rf", "Button_E",
                             "Button_rev", "BikeBack"})
      all.push_back(boxOf(object(name)));
    for (const Box& b : all) {
      EXPECT_GE(b.left, 0) << b.name;
      EXPECT_GE(b.top, 0) << b.name;
      EXPECT_LE(b.right, static_cast<float>(width)) << b.name;
      EXPECT_LE(b.bottom, static_cast<float>(height)) << b.name;
    }
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j)
        EXPECT_FALSE(all[i].overlaps(all[j])) << all[i].name << " / " << all[j].name;
  }
  Screen::setSize(1280, 720);
}

TEST_F(BikeRidingArea, TheChaseCameraStaysOutOfTheScenery) {
  // Every static box of the riding area, to test the camera against.
  std::vector<std::pair<Transform*, Vector3>> pieces;
  for (Transform* piece : object("RidingArea").transform().children())
    if (auto* box = piece->gameObject().getComponent<BoxCollider>())
      pieces.emplace_back(piece, box->size());
  auto inside = [&](Vector3 p) -> std::string {
    for (auto& [piece, size] : pieces) {
      Vector3 local = piece->inverseTransformPoint(p);
      if (std::fabs(local.x) < size.x / 2 && std::fabs(local.y) < size.y / 2 &&
          std::fabs(local.z) < size.z / 2)
        return piece->gameObject().name();
    }
    return {};
  };
  // Rides past the scenery: over the jump, up the deck's ramps, under the deck (the bike
  // fits below it, the camera trailing a metre above the bike does not), and a turn beside it.
  Transform& camera = object("BikeCamera").transform();
  struct Ride {
    const char* what;
    Vector3 from;
    float yaw, steer;
  } rides[] = {{"over the jump", {0, 1, 95}, 0, 0},
               {"up the deck's ramp", {-20, 1, 28}, 0, 0},
               {"up the deck's far ramp", {-20, 1, 74}, 180, 0},
               {"under the deck", {-8, 1, 51}, 270, 0},
               {"turning away beside the deck", {-15.5f, 1, 40}, 0, 1}};
  for (const Ride& r : rides) {
    SCOPED_TRACE(r.what);
    body().teleport(r.from, Quaternion::euler(0, r.yaw, 0), true);
    frames(30);
    Input::holdAxis("Vertical", 1);
    if (r.steer != 0) Input::holdAxis("Horizontal", r.steer);
    std::string worst;
    for (int i = 0; i < 240 && worst.empty(); ++i) {
      frames(1);
      worst = inside(camera.position());
    }
    Input::releaseAxis("Vertical");
    Input::releaseAxis("Horizontal");
    EXPECT_EQ(worst, "") << "the camera went into it";
  }
  // A wanted place inside the jump's kicker is pulled out in front of it.
  Vector3 target{0, 0.5f, 110};
  Vector3 wanted{0, 1.9f, 122};
  ASSERT_EQ(inside(wanted), "JumpKicker");
  Vector3 placed = camSwitcher::clearOfScenery(target, wanted);
  EXPECT_EQ(inside(placed), "");
  EXPECT_LT(Vector3::distance(placed, target), Vector3::distance(wanted, target));
  // With nothing in the way the camera goes where it wants.
  Vector3 open{0, 1.5f, 100};
  EXPECT_EQ(camSwitcher::clearOfScenery({0, 0.5f, 103}, open).z, open.z);
}
