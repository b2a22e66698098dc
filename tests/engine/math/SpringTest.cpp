#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Spring.h"
#include "engine/math/Vector3.h"

namespace {

using engine::mathf::springTo;

/// The spring's value after `seconds` split into the frame times given, repeated.
float after(float seconds, const std::vector<float>& frameTimes, float omega) {
  float value = 10, rate = 0, t = 0;
  for (size_t i = 0; t < seconds - 1e-6f; ++i) {
    const float dt = std::min(frameTimes[i % frameTimes.size()], seconds - t);
    springTo(value, rate, 0.0f, omega, dt);
    t += dt;
  }
  return value;
}

// The same time in frames of any length ends at the same place: a camera on these springs
// moves alike at 30, 60 or 144 frames a second and through uneven frames.
TEST(Spring, EndsAtTheSamePlaceWhateverTheFrames) {
  const float omega = 4;
  const float reference = after(1.5f, {1.0f / 60}, omega);
  for (const std::vector<float>& frames :
       std::vector<std::vector<float>>{{1.0f / 30}, {1.0f / 144}, {0.004f, 0.03f, 0.011f}, {1.5f}})
    EXPECT_NEAR(after(1.5f, frames, omega), reference, 1e-4f);
  // And where the exact critically damped motion is: (1 + w t) e^(-w t) of the start.
  EXPECT_NEAR(reference, 10 * (1 + omega * 1.5f) * std::exp(-omega * 1.5f), 1e-4f);
}

// Let go away from a still target, from rest or thrown toward it, the value comes to rest
// without swinging past (thrown hard it crosses once at most and comes back without a
// second swing); thrown away, it turns once and comes back.
TEST(Spring, ComesToRestWithoutWobble) {
  struct Case {
    float rate;
    int mostCrossings;
  };
  for (const Case c : {Case{0, 0}, Case{-5, 0}, Case{-80, 1}, Case{30, 0}}) {
    engine::Vector3 value{0, 2, 0}, rate{0, c.rate, 0};
    int crossings = 0;
    float last = value.y;
    for (int i = 0; i < 600; ++i) {
      springTo(value, rate, engine::Vector3{}, 5, 1.0f / 60);
      if ((last > 0) != (value.y > 0) && value.y != 0) ++crossings;
      last = value.y;
    }
    EXPECT_LE(crossings, c.mostCrossings) << "thrown at " << c.rate;
    EXPECT_NEAR(value.y, 0, 1e-4f) << "thrown at " << c.rate;
  }
}

}  // namespace
