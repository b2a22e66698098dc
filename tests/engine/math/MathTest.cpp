#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Rotation, EulerAppliesZThenXThenY) {
  expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  expectNear(Quaternion::euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  expectNear(Quaternion::euler(0, 0, 90) * Vector3::right(), Vector3::up());
  // z first, then x, then y: the product qY * qX * qZ.
  Quaternion q = Quaternion::euler(30, 40, 50);
  // The rightmost factor acts on the vector first, so this product turns by 50 about z, then 30
  // about x, then 40 about y.
  Quaternion manual = Quaternion::angleAxis(40, Vector3::up()) *
                      Quaternion::angleAxis(30, Vector3::right()) *
                      Quaternion::angleAxis(50, Vector3::forward());
  expectNear(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
}

TEST(Rotation, EulerReadBackStaysInZeroTo360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},    {{10, 20, 30}, {10, 20, 30}},     {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, 2}, {0, 0, 2}},    {{0, 0, -2}, {0, 0, 358}},        {{-15, 0, 0}, {345, 0, 0}},
      {{0, 450, 0}, {0, 90, 0}}, {{20, 200, -30}, {20, 200, 330}},
  };
  for (const Case& c : cases) {
    Vector3 e = Quaternion::euler(c.in).eulerAngles();
    expectNear(e, c.out, 2e-3f);
    // The comparison above would accept a tiny negative angle where 0 is expected, so the range
    // needs its own check.
    EXPECT_GE(e.x, 0);
    EXPECT_LT(e.x, 360);
    EXPECT_GE(e.z, 0);
    EXPECT_LT(e.z, 360);
  }
}

TEST(Rotation, AngleLookAtAndInterpolation) {
  EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::euler(0, 90, 0)), 90, 1e-3);
  // The rotations are 340 degrees apart one way and 20 the other; the shorter way counts.
  EXPECT_NEAR(Quaternion::angle(Quaternion::euler(0, 10, 0), Quaternion::euler(0, 350, 0)), 20,
              1e-2);
  expectNear(Quaternion::lookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
  expectNear(Quaternion::lookRotation({0, 0, -1}) * Vector3::up(), {0, 1, 0});
  // Factors outside [0, 1] are clamped.
  Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
  // Unclamped, a factor of 2 would run on to 180 degrees, 90 past b.
  EXPECT_NEAR(Quaternion::angle(Quaternion::slerp(a, b, 2), b), 0, 1e-2);
  EXPECT_NEAR(Quaternion::angle(Quaternion::slerp(a, b, 0.5f), Quaternion::euler(0, 45, 0)), 0,
              1e-2);
}

TEST(Numbers, RoundingInterpolationAndText) {
  struct RoundCase {
    float in;
    int out;
  } rounds[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.49f, 0}, {1.5f, 2}, {299.5f, 300}};
  for (auto c : rounds) EXPECT_EQ(mathf::roundToInt(c.in), c.out) << c.in;
  // Values a console or a file may set: past the int range they hold at its ends.
  struct TruncateCase {
    double in;
    int out;
  } truncations[] = {{2.9, 2},
                     {-2.9, -2},
                     {2147483647.0, 2147483647},
                     {2147483648.0, 2147483647},
                     {1e300, 2147483647},
                     {-1e300, -2147483647 - 1},
                     {std::nan(""), 0},
                     {HUGE_VAL, 2147483647}};
  for (auto c : truncations) EXPECT_EQ(mathf::truncateToInt(c.in), c.out) << c.in;

  EXPECT_FLOAT_EQ(mathf::lerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(mathf::lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(mathf::moveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(mathf::moveTowards(9, 10, 3), 10);
  expectNear(Vector3::moveTowards({0, 0, 0}, {0, 0, 1}, 5), {0, 0, 1});

  struct TextCase {
    float in;
    const char* out;
  } texts[] = {{0.9f, "0.9"}, {1036.0f, "1036"}, {-98.39221f, "-98.39221"},
               {0.0f, "0"},   {-0.0f, "0"},      {20.0f, "20"},
               {0.1f, "0.1"}, {1e-7f, "1e-07"}};
  for (auto c : texts) EXPECT_EQ(mathf::formatFloat(c.in), c.out);
  EXPECT_EQ(mathf::formatInt(-1), "-1");
}
