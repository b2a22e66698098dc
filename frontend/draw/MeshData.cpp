/*
 * Builds triangle meshes in memory from simple solids and merges finished meshes into larger ones.
 * The shape methods compute corners, normals and UVs, store them through addVertex() and connect
 * them through addTriangle(), which settles the turning order from the stored normals. Each call
 * adds to the same vertex and index lists, so shapes accumulate and indices are offset by the
 * vertices already there. append() copies another mesh through a placement matrix, and bounds()
 * measures the result.
 */
#include "frontend/draw/MeshData.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "frontend/draw/Matrix4.h"

namespace frontend {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::mathf::kPi;

namespace {

Vector3 position(const Vertex& v) {
  return {v.px, v.py, v.pz};
}
Vector3 normal(const Vertex& v) {
  return {v.nx, v.ny, v.nz};
}

}  // namespace

// The normal may have any length, as it is scaled to unit length here. The returned index is what
// addTriangle() takes.
std::uint32_t MeshData::addVertex(Vector3 p, Vector3 n, float u, float v, Paint paint) {
  Vector3 unit = n.normalized();
  vertices.push_back(
      {p.x, p.y, p.z, unit.x, unit.y, unit.z, u, v, paint.r, paint.g, paint.b, paint.fixed});
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

// Swaps two corners when the face's cross product points against the sum of its corner normals, so
// callers can pass corners in either order as long as the normals are right. The three vertices
// must already be stored.
void MeshData::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  Vector3 pa = position(vertices[a]), pb = position(vertices[b]), pc = position(vertices[c]);
  Vector3 face = Vector3::cross(pb - pa, pc - pa);
  Vector3 wanted = normal(vertices[a]) + normal(vertices[b]) + normal(vertices[c]);
  if (Vector3::dot(face, wanted) < 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

// Corners go round the edge, with u growing from a to b and v from a to d. The four vertices are
// not shared with neighbouring faces, which keeps the shading flat. The normal is taken at corner
// a, so the corners should lie in one plane.
void MeshData::addQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Paint paint, float uScale,
                       float vScale) {
  Vector3 n = Vector3::cross(b - a, d - a).normalized();
  std::uint32_t ia = addVertex(a, n, 0, 0, paint);
  std::uint32_t ib = addVertex(b, n, uScale, 0, paint);
  std::uint32_t ic = addVertex(c, n, uScale, vScale, paint);
  std::uint32_t id = addVertex(d, n, 0, vScale, paint);
  addTriangle(ia, ib, ic);
  addTriangle(ia, ic, id);
}

void MeshData::addBox(Vector3 center, Vector3 size, Paint paint, Quaternion rotation,
                      float uvMetres) {
  Vector3 h = size * 0.5f;
  // Takes signs of -1 or 1 per axis; the rotation turns the box about its own centre.
  auto corner = [&](float sx, float sy, float sz) {
    return center + rotation * Vector3(sx * h.x, sy * h.y, sz * h.z);
  };
  // Each face: its outward axis and two in-plane axes, corners in turning order so that
  // cross(b - a, d - a) points outward.
  struct Face {
    Vector3 n, u, v;
    float uLen, vLen;
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, size.z, size.y},
      {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, size.y, size.z},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, size.x, size.z},
      {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}, size.z, size.x},
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, size.y, size.x},
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, size.x, size.y},
  };
  for (const Face& f : faces) {
    auto at = [&](float su, float sv) {
      // n, u and v lie on three different axes, so each component of s ends up as -1 or 1 and
      // names one corner of the box.
      Vector3 s = f.n + f.u * su + f.v * sv;
      return corner(s.x, s.y, s.z);
    };
    // With uvMetres set the texture repeats by real size: a side of 8 m at 4 m per repeat gets 2.
    // Otherwise it is stretched once over each face.
    float us = uvMetres > 0 ? f.uLen / uvMetres : 1;
    float vs = uvMetres > 0 ? f.vLen / uvMetres : 1;
    addQuad(at(-1, -1), at(1, -1), at(1, 1), at(-1, 1), paint, us, vs);
  }
}

// A negative radiusEnd means a straight cylinder, and 0 makes a cone. The solid is centred,
// running half its length either way along `axis` (0 is x, 1 is y, otherwise z). It needs at least
// 3 segments to enclose a volume; 8 segments give 36 vertices and 32 triangles.
void MeshData::addCylinder(Vector3 center, int axis, float radius, float length, int segments,
                           Paint paint, float radiusEnd) {
  if (radiusEnd < 0) radiusEnd = radius;
  auto place = [axis](float along, float a, float b) {
    if (axis == 0) return Vector3(along, a, b);
    if (axis == 1) return Vector3(b, along, a);
    return Vector3(a, b, along);
  };
  float h = length * 0.5f;
  // Tilts the side normals to stand square to a tapering wall. Radius 1 narrowing to 0.5 over
  // length 2 gives 0.25, and (0.25, 1) is perpendicular to the wall's direction (2, -0.5). The
  // max() avoids dividing by a zero length.
  float slope = (radius - radiusEnd) / std::max(length, 1e-6f);
  std::uint32_t first = static_cast<std::uint32_t>(vertices.size());
  // Runs one step past the last segment: the first and last pairs share a place but need u = 0 and
  // u = 1, or the texture would run backwards across the seam.
  for (int i = 0; i <= segments; ++i) {
    float t = 2 * kPi * i / segments;
    float c = std::cos(t), s = std::sin(t);
    Vector3 n = place(slope, c, s);
    addVertex(center + place(-h, c * radius, s * radius), n, static_cast<float>(i) / segments, 0,
              paint);
    addVertex(center + place(h, c * radiusEnd, s * radiusEnd), n, static_cast<float>(i) / segments,
              1, paint);
  }
  for (int i = 0; i < segments; ++i) {
    // Vertices were stored in pairs, start then end, so a and b are one pair and c and d the next.
    std::uint32_t a = first + 2 * i, b = a + 1, c = a + 2, d = a + 3;
    addTriangle(a, c, b);
    addTriangle(b, c, d);
  }
  // The caps get vertices of their own, because their normals point along the axis and sharing the
  // wall's would round off the rim.
  for (int end = 0; end < 2; ++end) {
    float along = end ? h : -h;
    float r = end ? radiusEnd : radius;
    Vector3 n = place(end ? 1.0f : -1.0f, 0, 0);
    std::uint32_t mid = addVertex(center + place(along, 0, 0), n, 0.5f, 0.5f, paint);
    std::uint32_t ring = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < segments; ++i) {
      float t = 2 * kPi * i / segments;
      float c = std::cos(t), s = std::sin(t);
      addVertex(center + place(along, c * r, s * r), n, 0.5f + 0.5f * c, 0.5f + 0.5f * s, paint);
    }
    // The modulo joins the last rim vertex to the first; this ring has no doubled seam vertex.
    for (int i = 0; i < segments; ++i) addTriangle(mid, ring + i, ring + (i + 1) % segments);
  }
}

// Rings run from the +Y pole down to the -Y pole, each with a doubled seam vertex for the UVs.
// With 4 rings and 8 segments that is 5 * 9 = 45 vertices and 48 triangles.
void MeshData::addEllipsoid(Vector3 center, Vector3 radii, int rings, int segments, Paint paint) {
  std::uint32_t first = static_cast<std::uint32_t>(vertices.size());
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * r / rings;
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * s / segments;
      Vector3 unit(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      Vector3 p(unit.x * radii.x, unit.y * radii.y, unit.z * radii.z);
      // Dividing by the radii, not multiplying, keeps the normal perpendicular to a stretched
      // surface. No radius may be zero.
      Vector3 n(unit.x / radii.x, unit.y / radii.y, unit.z / radii.z);
      addVertex(center + p, n, static_cast<float>(s) / segments, static_cast<float>(r) / rings,
                paint);
    }
  }
  int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
      // At either pole a whole ring falls on one point, so one triangle of each cell there has no
      // area and is left out.
      if (r > 0) addTriangle(a, c, b);
      if (r < rings - 1) addTriangle(b, c, d);
    }
}

// Outline points hold z in x and height in y, and the solid spans -halfWidth to halfWidth along X.
// Points above taperFromY are drawn in by the fraction `taper`: halfWidth 1 with taper 0.2 gives
// 0.8. Fewer than 3 points add nothing.
void MeshData::addExtrusion(const std::vector<Vector2>& outline, float halfWidth, Paint paint,
                            float taperFromY, float taper) {
  size_t n = outline.size();
  if (n < 3) return;
  Vector2 mid;
  for (Vector2 p : outline) mid = mid + p;
  mid = mid * (1.0f / static_cast<float>(n));
  // The average of the outline points serves as the inside reference, so the edges need to face
  // away from it, as those of a convex outline do.
  Vector3 inside(0, mid.y, mid.x);
  auto side = [&](Vector2 p, float sign) {
    float w = p.y > taperFromY ? halfWidth * (1 - taper) : halfWidth;
    return Vector3(sign * w, p.y, p.x);
  };
  // One flat facet, normal pointing away from the solid's middle.
  auto facet = [&](std::initializer_list<Vector3> corners, float uScale, float vScale) {
    std::vector<Vector3> c(corners);
    Vector3 centre;
    for (Vector3 p : c) centre += p;
    centre = centre / static_cast<float>(c.size());
    Vector3 nrm = Vector3::cross(c[1] - c[0], c[2] - c[0]);
    // Adds the second half's cross product, so the normal averages both triangles weighted by
    // area.
    if (c.size() == 4) nrm += Vector3::cross(c[2] - c[0], c[3] - c[0]);
    if (Vector3::dot(nrm, centre - inside) < 0) nrm = -nrm;
    if (c.size() == 3) {
      // Triangles, used for the end caps, take their UVs from z and height, so the texture runs on
      // across the fan.
      std::uint32_t a = addVertex(c[0], nrm, c[0].z * uScale, c[0].y * vScale, paint);
      std::uint32_t b = addVertex(c[1], nrm, c[1].z * uScale, c[1].y * vScale, paint);
      std::uint32_t d = addVertex(c[2], nrm, c[2].z * uScale, c[2].y * vScale, paint);
      addTriangle(a, b, d);
      return;
    }
    std::uint32_t a = addVertex(c[0], nrm, 0, 0, paint);
    std::uint32_t b = addVertex(c[1], nrm, uScale, 0, paint);
    std::uint32_t cc = addVertex(c[2], nrm, uScale, vScale, paint);
    std::uint32_t d = addVertex(c[3], nrm, 0, vScale, paint);
    addTriangle(a, b, cc);
    addTriangle(a, cc, d);
  };
  for (size_t i = 0; i < n; ++i) {
    Vector2 p = outline[i], q = outline[(i + 1) % n];
    // Holds the squared length; the root taken in the call below makes v grow by the edge's real
    // length.
    float len = (q - p).x * (q - p).x + (q - p).y * (q - p).y;
    facet({side(p, -1), side(p, 1), side(q, 1), side(q, -1)}, 1, std::sqrt(len));
  }
  Vector2 centreZY = mid;
  for (float sign : {-1.0f, 1.0f}) {
    Vector3 c = side(centreZY, sign);
    // Replaces the x from side(): a middle above the taper line gets half the taper, 0.9 for
    // halfWidth 1 and taper 0.2, between the full and the narrowed width.
    c.x = sign * halfWidth * (1 - 0.5f * taper * (centreZY.y > taperFromY ? 1.0f : 0.0f));
    for (size_t i = 0; i < n; ++i)
      facet({c, side(outline[i], sign), side(outline[(i + 1) % n], sign)}, 1, 1);
  }
}

// Colours and UVs are copied unchanged. `other` must be a different mesh, since its vertices are
// read while this list grows.
void MeshData::append(const MeshData& other, const Matrix4& placement) {
  float nm[9];
  placement.normalMatrix(nm);
  // Taken before any vertex is added, so the copied indices can be shifted past those already
  // here.
  std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
  for (Vertex v : other.vertices) {
    Vector3 p = placement.transformPoint(position(v));
    Vector3 n(nm[0] * v.nx + nm[3] * v.ny + nm[6] * v.nz,
              nm[1] * v.nx + nm[4] * v.ny + nm[7] * v.nz,
              nm[2] * v.nx + nm[5] * v.ny + nm[8] * v.nz);
    // The normal matrix carries the inverse scale, so lengths have to be restored.
    n = n.normalized();
    v.px = p.x, v.py = p.y, v.pz = p.z;
    v.nx = n.x, v.ny = n.y, v.nz = n.z;
    vertices.push_back(v);
  }
  // A mirroring placement turns every triangle inside out; keep our turning order.
  bool mirrored =
      placement.at(0, 0) *
              (placement.at(1, 1) * placement.at(2, 2) - placement.at(1, 2) * placement.at(2, 1)) -
          placement.at(0, 1) *
              (placement.at(1, 0) * placement.at(2, 2) - placement.at(1, 2) * placement.at(2, 0)) +
          placement.at(0, 2) *
              (placement.at(1, 0) * placement.at(2, 1) - placement.at(1, 1) * placement.at(2, 0)) <
      0;
  // Writes indices directly, without addTriangle(), so the source's turning order is kept apart
  // from the mirror swap. A scale of -1 on one axis has determinant -1 and triggers it. An
  // incomplete last triple is ignored.
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    std::uint32_t a = base + other.indices[i], b = base + other.indices[i + 1],
                  c = base + other.indices[i + 2];
    if (mirrored) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
}

void MeshData::bounds(Vector3& min, Vector3& max) const {
  if (vertices.empty()) {
    min = max = Vector3::zero();
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  min = max = position(vertices[0]);
  for (const Vertex& v : vertices) {
    min = {std::min(min.x, v.px), std::min(min.y, v.py), std::min(min.z, v.pz)};
    max = {std::max(max.x, v.px), std::max(max.y, v.py), std::max(max.z, v.pz)};
  }
}

}  // namespace frontend
