#pragma once

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "frontend/draw/Matrix4.h"

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class World;
}  // namespace engine

namespace frontend {

/// An object drawn with one of the built-in meshes.
struct MeshItem {
  const engine::MeshRenderer* renderer = nullptr;
  /// Object to world, stretched to the object's box collider where it has one.
  Matrix4 model;
};

/// An object whose colliders are its shape (a level's road): drawn from a cached batch.
struct ColliderShapeItem {
  engine::GameObject* object = nullptr;
  const engine::MeshRenderer* renderer = nullptr;
  /// The object's position and rotation, without scale (the batch carries it).
  Matrix4 pose;
};

struct SpriteItem {
  const std::string* sprite = nullptr;
  engine::Vector3 position;
  /// Height of the picture, m.
  float size = 2;
};

struct ParticleItem {
  const engine::ParticleSystem* system = nullptr;
  /// Where the effect sits (no scale).
  Matrix4 pose;
};

/// The camera the frame is seen through.
struct ViewPoint {
  bool found = false;
  engine::Vector3 position;
  engine::Quaternion rotation;
  float fieldOfView = 60, nearClip = 0.3f, farClip = 2000;
};

/// Everything one frame draws, gathered from the active part of the scene.
struct DrawList {
  std::vector<MeshItem> meshes;
  std::vector<ColliderShapeItem> colliderShapes;
  std::vector<SpriteItem> sprites;
  std::vector<ParticleItem> particles;
  ViewPoint view;

  void clear();
  /// Walks the active objects of the world (inactive branches are skipped whole).
  void collect(engine::World& world);
};

}  // namespace frontend
