/*
 * Hands a rider's pose over to a ragdoll. readPose samples the local bone rotations, and
 * spawnRagDoll clones the template, places the copy and passes the array to applyPose before
 * switching it on. The array index is the only link between a rotation and its bone, so both sides
 * must go by kBonePaths.
 */
#include "game/vehicles/bike/createRagDoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace bikerig {

std::array<engine::Quaternion, kBoneCount> readPose(const engine::Transform& figure) {
  std::array<engine::Quaternion, kBoneCount> pose;
  for (int i = 0; i < kBoneCount; ++i) {
    const engine::Transform* bone = figure.find(kBonePaths[i]);
    // A missing bone still fills its entry, which keeps the later indices aligned; applyPose then
    // gives that bone no rotation on a figure that has it.
    pose[i] = bone ? bone->localRotation() : engine::Quaternion::identity();
  }
  return pose;
}

void applyPose(engine::Transform& figure, const std::array<engine::Quaternion, kBoneCount>& pose) {
  for (int i = 0; i < kBoneCount; ++i)
    if (engine::Transform* bone = figure.find(kBonePaths[i])) bone->setLocalRotation(pose[i]);
}

engine::GameObject* spawnRagDoll(engine::World& world, engine::GameObject& ragDollTemplate,
                                 const engine::Transform& rider,
                                 const std::array<engine::Quaternion, kBoneCount>& pose) {
  engine::GameObject* copy = engine::cloneObject(world, ragDollTemplate, nullptr);
  copy->setName(kRagDollName);
  copy->transform().setPosition(rider.position());
  copy->transform().setRotation(rider.rotation());
  applyPose(copy->transform(), pose);
  // Posed before it goes live, so its bodies start from the rider's pose.
  copy->setActive(true);
  return copy;
}

}  // namespace bikerig
