// The camera's arithmetic: what is right of and above the camera lands right and up on the
// screen (no mirror from our left-handed world), depth runs near to far, inverses undo, and
// the frustum keeps what the camera sees.
#include <gtest/gtest.h>

#include "frontend/draw/Matrix4.h"

using engine::Quaternion;
using engine::Vector3;
using frontend::Matrix4;

namespace {

Vector3 toScreen(const Matrix4& m, Vector3 p) {
  float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
  float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
  float z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
  float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
  return {x / w, y / w, z / w};
}

TEST(CameraMath, RightAndUpStayRightAndUpAndDepthRunsNearToFar) {
  // A camera at (5, 1, 0) turned to look along world -X (yaw 270): its right is world +Z.
  Quaternion turn = Quaternion::euler(0, 270, 0);
  Vector3 eye(5, 1, 0);
  Matrix4 view = Matrix4::lookAlong(eye, turn * Vector3::forward(), turn * Vector3::up());
  Matrix4 vp = Matrix4::perspective(60, 16.0f / 9.0f, 0.5f, 100) * view;
  Vector3 ahead = eye + turn * Vector3::forward() * 10.0f;
  Vector3 centre = toScreen(vp, ahead);
  EXPECT_NEAR(centre.x, 0, 1e-4f);
  EXPECT_NEAR(centre.y, 0, 1e-4f);
  EXPECT_GT(toScreen(vp, ahead + Vector3(0, 0, 2)).x, 0.1f);  // world +Z is the camera's right
  EXPECT_GT(toScreen(vp, ahead + Vector3(0, 2, 0)).y, 0.1f);
  EXPECT_NEAR(toScreen(vp, eye + turn * Vector3::forward() * 0.5f).z, -1, 1e-4f);
  EXPECT_NEAR(toScreen(vp, eye + turn * Vector3::forward() * 100.0f).z, 1, 1e-3f);
}

TEST(CameraMath, InversesUndo) {
  Matrix4 pose = Matrix4::fromPose({3, -2, 7}, Quaternion::euler(20, 130, -15), {2, 0.5f, 3});
  Matrix4 vp = Matrix4::perspective(50, 1.5f, 0.3f, 500) * pose;
  for (const Matrix4& product : {pose * pose.affineInverse(), vp * vp.inverse()})
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.at(r, c), r == c ? 1 : 0, 1e-4f);
  // Normals stay at right angles to a stretched surface.
  float n[9];
  pose.normalMatrix(n);
  Vector3 surface = pose.transformDirection({1, 1, 0});
  Vector3 normal(n[0] * 1 + n[3] * -1, n[1] * 1 + n[4] * -1, n[2] * 1 + n[5] * -1);
  EXPECT_NEAR(Vector3::dot(surface, normal), 0, 1e-4f);
}

TEST(CameraMath, TheFrustumKeepsWhatTheCameraSees) {
  Matrix4 vp =
      Matrix4::perspective(60, 1, 1, 100) * Matrix4::lookAlong({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  frontend::Frustum f = frontend::Frustum::of(vp);
  EXPECT_TRUE(f.sees({0, 0, 50}, 0.1f));
  EXPECT_FALSE(f.sees({0, 0, -5}, 1));   // behind
  EXPECT_FALSE(f.sees({0, 0, 150}, 1));  // past the far plane
  EXPECT_FALSE(f.sees({40, 0, 20}, 1));  // off to the side
  EXPECT_TRUE(f.sees({40, 0, 20}, 30));  // unless large enough to reach in
}

}  // namespace
