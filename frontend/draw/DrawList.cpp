/*
 * Flattens the scene into lists of things to draw, plus the view to draw them from. `collect`
 * empties the lists and walks every root depth first, handing world matrices down while a `Walker`
 * sorts components into lists and notes candidate cameras; the view is filled in after the walk.
 * Entries point at live objects and renderers rather than copying them, so a list must not be used
 * once those are destroyed.
 */
#include "frontend/draw/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics_scene/Collider.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/render/MeshRenderer.h"
#include "engine/scene/render/ParticleSystem.h"
#include "engine/scene/render/SpriteRenderer.h"
#include "frontend/draw/MeshCatalog.h"

namespace frontend {

using engine::Vector3;

namespace {

// Serves a single walk: the camera candidates build up across all roots, so a reused one would
// carry over old cameras.
struct Walker {
  DrawList& list;
  const engine::TypeInfo& meshType = engine::MeshRenderer::staticType();
  const engine::TypeInfo& spriteType = engine::SpriteRenderer::staticType();
  const engine::TypeInfo& particleType = engine::ParticleSystem::staticType();
  const engine::TypeInfo& cameraType = engine::Camera::staticType();
  engine::Camera* bestCamera = nullptr;
  engine::Camera* mainCamera = nullptr;

  void visit(engine::GameObject& object, const Matrix4& parent) {
    // Returning here drops the whole subtree, so children of an inactive object are not drawn even
    // if active themselves.
    if (!object.activeSelf() || object.isDestroyed()) return;
    const engine::Transform& t = object.transform();
    Matrix4 world =
        parent * Matrix4::fromPose(t.localPosition(), t.localRotation(), t.localScale());
    for (const auto& component : object.components()) {
      engine::Component* c = component.get();
      const engine::TypeInfo& type = c->type();
      // Compares the addresses of type records, so only these exact types match, which also makes
      // the static casts valid.
      if (&type == &meshType) {
        if (c->enabled()) addMesh(object, static_cast<engine::MeshRenderer&>(*c), world);
      } else if (&type == &spriteType) {
        if (c->enabled()) addSprite(object, static_cast<engine::SpriteRenderer&>(*c), world);
      } else if (&type == &particleType) {
        if (c->enabled())
          list.particles.push_back({static_cast<engine::ParticleSystem*>(c), withoutScale(object)});
      } else if (&type == &cameraType) {
        auto* camera = static_cast<engine::Camera*>(c);
        if (!c->enabled()) continue;
        // The strict comparison keeps the first camera met among equals: depths 0, 1, 1 pick the
        // second.
        if (!bestCamera || camera->depth > bestCamera->depth) bestCamera = camera;
        if (!mainCamera && object.compareTag(engine::tags::kMainCamera)) mainCamera = camera;
      }
    }
    for (engine::Transform* child : t.children()) visit(child->gameObject(), world);
  }

  // World position and rotation with scale one. The collider mesh already has lossy scale worked
  // into its box sizes and vertices, so a scaled matrix would apply it twice.
  static Matrix4 withoutScale(engine::GameObject& object) {
    return Matrix4::fromPose(object.transform().position(), object.transform().rotation(),
                             Vector3::one());
  }

  void addMesh(engine::GameObject& object, const engine::MeshRenderer& renderer,
               const Matrix4& world) {
    if (meshes::isColliderShaped(renderer.mesh)) {
      list.colliderShapes.push_back({&object, &renderer, withoutScale(object)});
      return;
    }
    Matrix4 model = world;
    // Stretches a unit mesh to the box: with size z 4, a point at z 0.5 lands 2 from the box's
    // centre, before the object's own scale. This applies to any mesh beside a BoxCollider, so a
    // mesh modelled in metres belongs on an object without one.
    if (auto* box = object.getComponent<engine::BoxCollider>())
      model = world * Matrix4::fromPose(box->center(), engine::Quaternion::identity(), box->size());
    list.meshes.push_back({&renderer, model});
  }

  void addSprite(engine::GameObject& object, const engine::SpriteRenderer& sprite,
                 const Matrix4& world) {
    if (sprite.sprite.empty()) return;
    float size = 2;
    Vector3 centre = world.transformPoint(Vector3::zero());
    if (auto* box = object.getComponent<engine::BoxCollider>()) {
      Vector3 s = Vector3::scale(box->size(), object.transform().lossyScale());
      // Only the box's scaled height sets the size, with a floor of 0.5: a height of 0.3 gives
      // 0.5, and 1.5 stays 1.5. Without a box the size is 2, centred on the object's origin.
      size = std::max(0.5f, s.y);
      centre = world.transformPoint(box->center());
    }
    list.sprites.push_back({&sprite.sprite, centre, size});
  }
};

}  // namespace

void DrawList::clear() {
  meshes.clear();
  colliderShapes.clear();
  sprites.clear();
  particles.clear();
  // Resets `found` too, so a scene without an enabled camera does not keep the previous view.
  view = {};
}

void DrawList::collect(engine::World& world) {
  clear();
  Walker walker{*this};
  for (engine::GameObject* root : world.roots()) walker.visit(*root, Matrix4::identity());
  // The first enabled camera on an active object tagged "MainCamera" wins (the engine's
  // main camera, found on the walk we make anyway); without one, the deepest enabled camera.
  engine::Camera* camera = walker.mainCamera ? walker.mainCamera : walker.bestCamera;
  if (camera) {
    const engine::Transform& t = camera->gameObject().transform();
    view.found = true;
    view.position = t.position();
    view.rotation = t.rotation();
    view.fieldOfView = camera->fieldOfView;
    view.nearClip = camera->nearClipPlane;
    view.farClip = camera->farClipPlane;
  }
}

}  // namespace frontend
