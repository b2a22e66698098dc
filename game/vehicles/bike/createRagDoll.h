#pragma once

#include <array>

#include "engine/math/Quaternion.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace bikerig {

/// Number of skeleton bones the rider and the ragdoll template share.
inline constexpr int kBoneCount = 11;

/// The rider's skeleton bones, as child paths of the rider (and of the ragdoll template):
/// hips first, whose object hides the whole animated body when switched off.
inline constexpr std::array<const char*, kBoneCount> kBonePaths = {
    "root/Hips",
    "root/Hips/Spine/Chest",
    "root/Hips/Spine/Chest/Neck/Head",
    "root/Hips/Spine/Chest/lShoulder/lArm",
    "root/Hips/Spine/Chest/lShoulder/lArm/lForearm",
    "root/Hips/Spine/Chest/rShoulder/rArm",
    "root/Hips/Spine/Chest/rShoulder/rArm/rForearm",
    "root/Hips/lUpperLeg",
    "root/Hips/lUpperLeg/lLeg",
    "root/Hips/rUpperLeg",
    "root/Hips/rUpperLeg/rLeg",
};

/// Name of the ragdoll copy in the scene; the restart looks it up by this name.
inline constexpr const char* kRagDollName = "char_ragDoll(Clone)";

/// The local rotations of the skeleton's bones under `figure`, in kBonePaths order; a bone
/// the figure lacks reads as no rotation.
std::array<engine::Quaternion, kBoneCount> readPose(const engine::Transform& figure);

/// Gives each bone under `figure` that exists the local rotation of the same entry.
void applyPose(engine::Transform& figure, const std::array<engine::Quaternion, kBoneCount>& pose);

/// A live copy of the ragdoll template, named kRagDollName, at the rider's world position and
/// rotation, switched on (the template itself waits switched off in the scene) and posed as
/// the rider is: the fall starts from the rider's pose at the moment of the crash.
engine::GameObject* spawnRagDoll(engine::World& world, engine::GameObject& ragDollTemplate,
                                 const engine::Transform& rider,
                                 const std::array<engine::Quaternion, kBoneCount>& pose);

}  // namespace bikerig
