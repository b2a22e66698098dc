#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/render/ScreenProjection.h"

using engine::OrientedBox;
using engine::Quaternion;
using engine::ScreenBox;
using engine::Vector3;
using engine::ViewFrustum;

namespace {

// A cube of side 2 seen face on from 9 m (its near face): tan(30 degrees) / 9 of the half
// picture on each side, 69.28 pixels of 720 (square pixels, so the same along x).
constexpr float kFaceOn = 360 / (9 * 0.577350269f);

struct ProjectionCase {
  std::string what;
  Vector3 cameraAt;
  float cameraYaw;
  float width, height;
  OrientedBox box;
  std::optional<ScreenBox> want;
};

// Where a box lands on the picture: face on, turned, cut by the picture's edge, cut by the
// near plane, behind the camera, past the far plane, wholly beside the view, and on a
// portrait screen (the vertical field of view kept, the horizontal one narrower).
TEST(ScreenProjection, PutsABoxWhereThePictureShowsIt) {
  const Vector3 one{1, 1, 1};
  const Quaternion none = Quaternion::identity();
  const std::vector<ProjectionCase> cases = {
      {"in front",
       {},
       0,
       1280,
       720,
       {{0, 0, 10}, none, one},
       ScreenBox{640 - kFaceOn, 360 - kFaceOn, 640 + kFaceOn, 360 + kFaceOn}},
      {"in front, camera turned to look along +x",
       {},
       90,
       1280,
       720,
       {{10, 0, 0}, none, one},
       ScreenBox{640 - kFaceOn, 360 - kFaceOn, 640 + kFaceOn, 360 + kFaceOn}},
      {"above the middle, cut by the top edge",
       {0, -5, 0},
       0,
       1280,
       720,
       // Its lowest edge on the picture is the far face's: y 4 at 11 m.
       {{0, 0, 10}, none, one},
       ScreenBox{640 - kFaceOn, 360 + 4 * 360 / (11 * 0.577350269f), 640 + kFaceOn, 720}},
      {"partly past the right edge",
       {},
       0,
       1280,
       720,
       // Its left edge is nearest the middle at the far face: x 9 at 11 m.
       {{10, 0, 10}, none, one},
       ScreenBox{640 + 9 * 360 / (11 * 0.577350269f), 360 - kFaceOn, 1280, 360 + kFaceOn}},
      {"around the camera, cut by the near plane: the whole picture",
       {},
       0,
       1280,
       720,
       {{0, 0, 0.5f}, none, one},
       ScreenBox{0, 0, 1280, 720}},
      {"behind the camera", {}, 0, 1280, 720, {{0, 0, -10}, none, one}, std::nullopt},
      {"past the far plane", {}, 0, 1280, 720, {{0, 0, 2100}, none, one}, std::nullopt},
      {"beside the view", {}, 0, 1280, 720, {{40, 0, 10}, none, one}, std::nullopt},
      {"on a portrait screen",
       {},
       0,
       720,
       1280,
       {{0, 0, 10}, none, one},
       ScreenBox{360 - 16 * kFaceOn / 9, 640 - 16 * kFaceOn / 9, 360 + 16 * kFaceOn / 9,
                 640 + 16 * kFaceOn / 9}},
  };
  for (const ProjectionCase& c : cases) {
    ViewFrustum view;
    view.position = c.cameraAt;
    view.rotation = Quaternion::euler(0, c.cameraYaw, 0);
    view.width = c.width;
    view.height = c.height;
    const std::optional<ScreenBox> got = view.boundsOf({c.box});
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
    if (!got) continue;
    EXPECT_NEAR(got->x0, c.want->x0, 0.05f) << c.what;
    EXPECT_NEAR(got->y0, c.want->y0, 0.05f) << c.what;
    EXPECT_NEAR(got->x1, c.want->x1, 0.05f) << c.what;
    EXPECT_NEAR(got->y1, c.want->y1, 0.05f) << c.what;
  }
}

// Several boxes (a car's body and wheels) give the rectangle around all of them, and a box
// only partly in view is measured by its part in view alone.
TEST(ScreenProjection, FramesSeveralBoxesTogether) {
  ViewFrustum view;
  const Quaternion none = Quaternion::identity();
  const OrientedBox left{{-2, 0, 10}, none, {0.5f, 0.5f, 0.5f}};
  const OrientedBox right{{2, 1, 10}, none, {0.5f, 0.5f, 0.5f}};
  const auto both = view.boundsOf({left, right});
  const auto a = view.boundsOf({left}), b = view.boundsOf({right});
  ASSERT_TRUE(both && a && b);
  EXPECT_FLOAT_EQ(both->x0, a->x0);
  EXPECT_FLOAT_EQ(both->y0, a->y0);
  EXPECT_FLOAT_EQ(both->x1, b->x1);
  EXPECT_FLOAT_EQ(both->y1, b->y1);
  const OrientedBox behind{{0, 0, -10}, none, {0.5f, 0.5f, 0.5f}};
  const auto withBehind = view.boundsOf({left, behind});
  ASSERT_TRUE(withBehind);
  EXPECT_FLOAT_EQ(withBehind->x1, a->x1);
}

}  // namespace
