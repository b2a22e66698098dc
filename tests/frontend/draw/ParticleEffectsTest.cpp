// Particle effects as a function of their age: bursts end, loops keep going, and the same
// age always gives the same picture (a paused game stands still).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/draw/ParticleEffects.h"

namespace pe = frontend::particle_effects;

namespace {

// The last name is unknown on purpose: it has to burst, end and move under the same checks as the
// named effects.
const char* const kEffects[] = {"confetti", "fireworks", "nitro_flame",   "crate",
                                "blast",    "sparkle",   "no_such_effect"};

TEST(ParticleEffects, OneShotsBurstAndThenEnd) {
  for (const char* effect : kEffects) {
    std::vector<frontend::Particle> early, late;
    pe::evaluate(effect, 0.2f, false, early);
    EXPECT_GT(early.size(), 5u) << effect;
    // The end is searched in steps of 0.05 s, so it may lie up to one step after the real one. The
    // extra 0.01 s below then samples clearly past it, where nothing may be left.
    float end = 0;
    while (!pe::isFinished(effect, end)) end += 0.05f;
    ASSERT_LT(end, 10.0f) << effect;
    pe::evaluate(effect, end + 0.01f, false, late);
    EXPECT_TRUE(late.empty()) << effect;
    for (const auto& p : early) {
      EXPECT_GE(p.a, 0.0f) << effect;
      EXPECT_LE(p.a, 1.0f) << effect;
      EXPECT_GT(p.size, 0.0f) << effect;
    }
  }
}

TEST(ParticleEffects, LoopsKeepEmittingLongAfterTheyStart) {
  for (const char* effect : {"nitro_flame", "fireworks", "confetti"}) {
    // The hour-long age shows that a loop repeats from its age alone and does not run dry or fade
    // after its first rounds.
    for (float age : {0.5f, 30.0f, 3600.0f}) {
      std::vector<frontend::Particle> now;
      pe::evaluate(effect, age, true, now);
      EXPECT_GT(now.size(), 5u) << effect << " at " << age;
    }
  }
}

TEST(ParticleEffects, TheSameAgeGivesTheSamePicture) {
  for (const char* effect : kEffects) {
    std::vector<frontend::Particle> a, b, c;
    // Two calls with equal arguments must agree exactly, so evaluate may not carry random state
    // from one call to the next.
    pe::evaluate(effect, 0.4f, true, a);
    pe::evaluate(effect, 0.4f, true, b);
    pe::evaluate(effect, 0.45f, true, c);
    ASSERT_EQ(a.size(), b.size()) << effect;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].position, b[i].position) << effect;
      EXPECT_EQ(a[i].a, b[i].a) << effect;
    }
    // A different particle count already proves a change. It also keeps the loop from running, so
    // c is never indexed past its end when it is shorter than a.
    bool moved = a.size() != c.size();
    for (size_t i = 0; !moved && i < a.size(); ++i) moved = !(a[i].position == c[i].position);
    EXPECT_TRUE(moved) << effect << " does not move with time";
  }
}

TEST(ParticleEffects, NitroFlameBlowsBackwardAndFiresGoUp) {
  std::vector<frontend::Particle> flame, blast;
  pe::evaluate("nitro_flame", 2.0f, true, flame);
  // The mean is tested, not single particles, so a few may stray forward as long as the flame as a
  // whole trails along negative z.
  double z = 0;
  for (const auto& p : flame) z += p.position.z;
  EXPECT_LT(z / static_cast<double>(flame.size()), -0.3);
  pe::evaluate("confetti", 0.5f, false, blast);
  double y = 0;
  for (const auto& p : blast) y += p.position.y;
  EXPECT_GT(y / static_cast<double>(blast.size()), 1.0);
  EXPECT_TRUE(pe::isAdditive("nitro_flame"));
  EXPECT_FALSE(pe::isAdditive("crate"));
}

}  // namespace
