#include "frontend/draw/ColliderMesh.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics_scene/Collider.h"
#include "engine/scene/render/MeshRenderer.h"
#include "frontend/draw/Matrix4.h"
#include "frontend/draw/SlabJoints.h"

namespace frontend::collider_mesh {

using engine::Vector3;

namespace {

const Paint kAsphalt{0.92f, 0.92f, 0.95f, 0.85f};
const Paint kUnderside = Paint::shade(0.55f);

/// Light strip of the road texture that the slab's sides take.
constexpr float kSideU = 0.01f;
/// Slabs this wide (m) or wider are road and get kerbs of this width (m).
constexpr float kKerbFromWidth = 4, kKerbWidth = 0.45f;

/// A box collider to draw, in its object's frame, and `place` that takes it to the root's.
struct Piece {
  Vector3 center, size;
  Matrix4 place;
};

Vector3 mix(Vector3 a, Vector3 b, float t) {
  return a + (b - a) * t;
}

/// Moves the corners of a box face (and of its kerbs) that lie on a joined end onto the
/// shared corners, and marks that end's faces, which lie inside the road, as not drawn.
void joinEnd(MeshData& slab, const Piece& piece, const slab_joints::End& end, int side,
             std::vector<bool>& hidden) {
  Matrix4 toLocal = piece.place.affineInverse();
  std::array<std::array<Vector3, 2>, 2> c;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) c[x][y] = toLocal.transformPoint(end.corner[x][y]);
  float zEnd = piece.center.z + (side ? 0.5f : -0.5f) * piece.size.z;
  for (Vertex& v : slab.vertices) {
    if (std::fabs(v.pz - zEnd) > 1e-3f) continue;
    // Across and up the end face; a kerb's top lies a little above it.
    float a = (v.px - piece.center.x) / piece.size.x + 0.5f;
    float b = (v.py - piece.center.y) / piece.size.y + 0.5f;
    Vector3 p = mix(mix(c[0][0], c[1][0], a), mix(c[0][1], c[1][1], a), b);
    v.px = p.x, v.py = p.y, v.pz = p.z;
  }
  // addBox lays faces in the order +x, -x, +y, -y, +z, -z with four corners each.
  int face = side ? 4 : 5;
  for (size_t box = 0; box * 24 < slab.vertices.size(); ++box)
    for (size_t k = 0; k < 4; ++k) hidden[box * 24 + static_cast<size_t>(face) * 4 + k] = true;
}

/// A slab: asphalt on top with the lines across its width (its x), the object's colour on
/// the sides and kerbs. Where it continues another slab, both are drawn to one shared end;
/// `start` is where its markings begin along it (m).
void addSlab(MeshData& out, const Piece& piece, const std::array<slab_joints::End, 2>& ends,
             float start) {
  Vector3 center = piece.center, size = piece.size;
  MeshData slab;
  slab.addBox(center, size, Paint::own());
  // Kerbs in the road's own colour along both top edges of a slab wide enough to drive on.
  if (size.x >= kKerbFromWidth) {
    for (float side : {-1.0f, 1.0f})
      slab.addBox(center + Vector3(side * (size.x / 2 - kKerbWidth / 2), size.y / 2 + 0.015f, 0),
                  {kKerbWidth, 0.03f, size.z}, Paint::own());
  }
  std::vector<bool> hidden(slab.vertices.size(), false);
  for (int side = 0; side < 2; ++side)
    if (ends[static_cast<size_t>(side)].joined)
      joinEnd(slab, piece, ends[static_cast<size_t>(side)], side, hidden);
  for (size_t f = 0; f * 4 < slab.vertices.size(); ++f) {
    Vertex* q = &slab.vertices[f * 4];
    auto at = [&](int k) { return Vector3(q[k].px, q[k].py, q[k].pz); };
    // A moved face may be a little twisted: its normal from the diagonals.
    Vector3 n = Vector3::cross(at(2) - at(0), at(3) - at(1)).normalized();
    int face = static_cast<int>(f % 6);
    for (int k = 0; k < 4; ++k) {
      Vertex& v = q[k];
      v.nx = n.x, v.ny = n.y, v.nz = n.z;
      Vector3 local = at(k) - center;
      if (f >= 6) {
        v.u = kSideU;  // kerbs
      } else if (face == 2) {
        v.u = local.x / size.x + 0.5f;
        v.v = (local.z + start) / std::max(size.x, 0.01f);
        v.r = kAsphalt.r, v.g = kAsphalt.g, v.b = kAsphalt.b, v.fixed = kAsphalt.fixed;
      } else {
        v.u = kSideU;
        v.v = (face < 2 ? local.z + start : local.x) / 8.0f;
        if (face == 3) v.r = kUnderside.r, v.g = kUnderside.g, v.b = kUnderside.b;
      }
    }
  }
  MeshData drawn;
  std::vector<std::uint32_t> index(slab.vertices.size(), 0);
  for (size_t k = 0; k < slab.vertices.size(); ++k) {
    if (hidden[k]) continue;
    index[k] = static_cast<std::uint32_t>(drawn.vertices.size());
    drawn.vertices.push_back(slab.vertices[k]);
  }
  for (size_t t = 0; t + 2 < slab.indices.size(); t += 3) {
    if (hidden[slab.indices[t]]) continue;
    for (size_t k = 0; k < 3; ++k) drawn.indices.push_back(index[slab.indices[t + k]]);
  }
  out.append(drawn, piece.place);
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
             MeshData& out, std::vector<Piece>& boxes) {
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
      boxes.push_back(
          {Vector3::scale(box->center(), scale), Vector3::scale(box->size(), scale), place});
    } else if (auto* mesh = dynamic_cast<engine::MeshCollider*>(collider)) {
      addTriangles(out, *mesh, scale, place);
    }
  }
  for (engine::Transform* child : object.transform().children())
    collect(child->gameObject(), root, rootInverse, out, boxes);
}

}  // namespace

MeshData build(engine::GameObject& root) {
  MeshData out;
  Matrix4 rootInverse = poseOf(root.transform()).affineInverse();
  std::vector<Piece> boxes;
  collect(root, root, rootInverse, out, boxes);
  // Slabs are joined in the root's frame, where they all are.
  std::vector<slab_joints::Block> blocks;
  blocks.reserve(boxes.size());
  for (const Piece& p : boxes) {
    slab_joints::Block b;
    b.centre = p.place.transformPoint(p.center);
    b.axis = {p.place.transformDirection(Vector3::right()).normalized(),
              p.place.transformDirection(Vector3::up()).normalized(),
              p.place.transformDirection(Vector3::forward()).normalized()};
    b.half = p.size * 0.5f;
    blocks.push_back(b);
  }
  std::vector<std::array<slab_joints::End, 2>> ends = slab_joints::find(blocks);
  std::vector<float> starts = slab_joints::textureStarts(blocks, ends);
  for (size_t k = 0; k < boxes.size(); ++k) addSlab(out, boxes[k], ends[k], starts[k]);
  return out;
}

}  // namespace frontend::collider_mesh
