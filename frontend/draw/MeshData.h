#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace frontend {

struct Matrix4;

/// How a part of a mesh is coloured. The drawn colour is
/// mix(object colour * rgb, rgb, fixed): fixed 0 tints the object's colour (1,1,1 keeps it,
/// 0.6 darkens it), fixed 1 is a colour of its own (glass, lamps, chrome).
struct Paint {
  float r = 1, g = 1, b = 1, fixed = 0;
  static Paint own() { return {}; }
  static Paint shade(float s) { return {s, s, s, 0}; }
  static Paint solid(float r, float g, float b) { return {r, g, b, 1}; }
};

/// One corner: position, normal, texture coordinates and paint (12 floats, the GPU layout).
struct Vertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
  float r, g, b, fixed;
};

/// A triangle mesh on the CPU, built in code. Triangles are stored so that seen from the
/// side their normal points to, their corners run clockwise on screen (our front faces).
class MeshData {
 public:
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }

  std::uint32_t addVertex(engine::Vector3 p, engine::Vector3 n, float u, float v, Paint paint);
  /// Adds a triangle, turned round where needed to face the way its corners' normals do.
  void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  /// A flat four-cornered face (corners in order round its edge), UVs 0..1 over it.
  void addQuad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
               Paint paint, float uScale = 1, float vScale = 1);
  /// A box with flat faces; UVs run in metres divided by `uvMetres` (0: 0..1 per face).
  void addBox(engine::Vector3 center, engine::Vector3 size, Paint paint,
              engine::Quaternion rotation = engine::Quaternion::identity(), float uvMetres = 0);
  /// A closed cylinder (or cone, with radiusEnd) along `axis` (0 X, 1 Y, 2 Z) through
  /// `center`; smooth sides, flat caps.
  void addCylinder(engine::Vector3 center, int axis, float radius, float length, int segments,
                   Paint paint, float radiusEnd = -1);
  /// An ellipsoid of the given radii, smooth.
  void addEllipsoid(engine::Vector3 center, engine::Vector3 radii, int rings, int segments,
                    Paint paint);
  /// A solid from a convex side outline (z, y points, any turning order) pushed out across
  /// x from -halfWidth to +halfWidth; points above `taperFromY` are drawn in by
  /// `taper` (0..1 of the half width) so roofs and bonnets round off.
  void addExtrusion(const std::vector<engine::Vector2>& outline, float halfWidth, Paint paint,
                    float taperFromY = 1e9f, float taper = 0);
  /// Appends another mesh placed by a matrix (normals follow its inverse transpose).
  void append(const MeshData& other, const Matrix4& placement);

  /// Axis-aligned bounds of the vertices; both zero when empty.
  void bounds(engine::Vector3& min, engine::Vector3& max) const;
};

}  // namespace frontend
