#include "frontend/draw/ColliderMesh.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/draw/Matrix4.h"

namespace frontend::collider_mesh {

using engine::Vector3;

namespace {

const Paint kAsphalt{0.92f, 0.92f, 0.95f, 0.85f};
const Paint kUnderside = Paint::shade(0.55f);

/// Light strip of the road texture that the slab's sides take.
constexpr float kSideU = 0.01f;
/// Slabs this wide (m) or wider are road and get kerbs of this width (m).
constexpr float kKerbFromWidth = 4, kKerbWidth = 0.45f;

/// A slab: asphalt on top with the lines across its width (its x), the object's colour on
/// the sides and kerbs. Corners are in the object's frame; `place` takes them to the root's frame.
void addSlab(MeshData& out, Vector3 center, Vector3 size, const Matrix4& place) {
  MeshData slab;
  slab.addBox(center, size, Paint::own());
  // addBox lays faces in the order +x, -x, +y, -y, +z, -z with four corners each.
  for (int face = 0; face < 6; ++face) {
    for (int k = 0; k < 4; ++k) {
      Vertex& v = slab.vertices[static_cast<size_t>(face * 4 + k)];
      Vector3 local = Vector3(v.px, v.py, v.pz) - center;
      if (face == 2) {
        v.u = local.x / size.x + 0.5f;
        v.v = local.z / std::max(size.x, 0.01f);
        v.r = kAsphalt.r, v.g = kAsphalt.g, v.b = kAsphalt.b, v.fixed = kAsphalt.fixed;
      } else {
        v.u = kSideU;
        v.v = (face < 2 ? local.z : local.x) / 8.0f;
        if (face == 3) v.r = kUnderside.r, v.g = kUnderside.g, v.b = kUnderside.b;
      }
    }
  }
  // Kerbs in the road's own colour along both top edges of a slab wide enough to drive on.
  if (size.x >= kKerbFromWidth) {
    for (float side : {-1.0f, 1.0f})
      slab.addBox(center + Vector3(side * (size.x / 2 - kKerbWidth / 2), size.y / 2 + 0.015f, 0),
                  {kKerbWidth, 0.03f, size.z}, Paint::own());
    for (size_t i = 24; i < slab.vertices.size(); ++i) slab.vertices[i].u = kSideU;
  }
  out.append(slab, place);
}

void addTriangles(MeshData& out, const engine::MeshCollider& mesh, Vector3 scale,
                  const Matrix4& place) {
  std::vector<Vector3> points = mesh.vertices();
  std::vector<int> triangles = mesh.triangles();
  MeshData part;
  Vector3 centre = mesh.center();
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int ia = triangles[i], ib = triangles[i + 1], ic = triangles[i + 2];
    int count = static_cast<int>(points.size());
    if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
    Vector3 a = Vector3::scale(points[ia] + centre, scale);
    Vector3 b = Vector3::scale(points[ib] + centre, scale);
    Vector3 c = Vector3::scale(points[ic] + centre, scale);
    Vector3 n = Vector3::cross(b - a, c - a);
    if (n.sqrMagnitude() < 1e-12f) continue;
    n = n.normalized();
    Paint paint = std::fabs(n.y) > 0.6f ? kAsphalt : Paint::own();
    auto uvOf = [&](Vector3 p, float& u, float& v) {
      if (std::fabs(n.y) > 0.6f) {
        u = p.x / 12.0f + 0.5f, v = p.z / 12.0f;
      } else {
        u = kSideU, v = (p.x + p.z) / 8.0f;
      }
    };
    float u, v;
    uvOf(a, u, v);
    std::uint32_t va = part.addVertex(a, n, u, v, paint);
    uvOf(b, u, v);
    std::uint32_t vb = part.addVertex(b, n, u, v, paint);
    uvOf(c, u, v);
    std::uint32_t vc = part.addVertex(c, n, u, v, paint);
    part.addTriangle(va, vb, vc);
  }
  out.append(part, place);
}

Matrix4 poseOf(const engine::Transform& t) {
  return Matrix4::fromPose(t.position(), t.rotation(), Vector3::one());
}

void collect(engine::GameObject& object, engine::GameObject& root, const Matrix4& rootInverse,
             MeshData& out) {
  if (&object != &root) {
    if (!object.activeSelf()) return;
    if (object.getComponent<engine::MeshRenderer>()) return;  // it draws itself
  }
  Matrix4 place = rootInverse * poseOf(object.transform());
  Vector3 scale = object.transform().lossyScale();
  for (const auto& component : object.components()) {
    auto* collider = dynamic_cast<engine::Collider*>(component.get());
    if (!collider || collider->isTrigger() || !collider->enabled()) continue;
    if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) {
      addSlab(out, Vector3::scale(box->center(), scale), Vector3::scale(box->size(), scale), place);
    } else if (auto* mesh = dynamic_cast<engine::MeshCollider*>(collider)) {
      addTriangles(out, *mesh, scale, place);
    }
  }
  for (engine::Transform* child : object.transform().children())
    collect(child->gameObject(), root, rootInverse, out);
}

}  // namespace

MeshData build(engine::GameObject& root) {
  MeshData out;
  Matrix4 rootInverse = poseOf(root.transform()).affineInverse();
  collect(root, root, rootInverse, out);
  return out;
}

}  // namespace frontend::collider_mesh
