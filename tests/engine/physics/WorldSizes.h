#pragma once

// One check for the tests that reload scenes: the physics world's internal sizes are the ones
// it had fresh.

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

inline void expectSameSizes(const WorldStats& fresh, const WorldStats& now) {
  EXPECT_EQ(now.bodySlots, fresh.bodySlots);
  EXPECT_EQ(now.colliderSlots, fresh.colliderSlots);
  EXPECT_EQ(now.wheelSlots, fresh.wheelSlots);
  EXPECT_EQ(now.bulletObjects, fresh.bulletObjects);
  EXPECT_EQ(now.broadphaseProxies, fresh.broadphaseProxies);
  EXPECT_EQ(now.overlappingPairs, fresh.overlappingPairs);
  EXPECT_EQ(now.manifolds, fresh.manifolds);
  EXPECT_EQ(now.contacts, fresh.contacts);
}

}  // namespace engine::physics
