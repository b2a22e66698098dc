#include "engine/scene/render/ScreenProjection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/scene/render/Camera.h"

namespace engine {
namespace {

// Box edges as corner pairs (corner bits: x 1, y 2, z 4).
constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                               {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

/// Grows a rectangle of normalized device coordinates (-1..1 each way) around points.
struct Extent {
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(float x, float y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool empty() const { return !(x0 <= x1 && y0 <= y1); }
};

}  // namespace

ViewFrustum ViewFrustum::of(const Camera& camera, float width, float height) {
  const Transform& t = camera.gameObject().transform();
  ViewFrustum view;
  view.position = t.position();
  view.rotation = t.rotation();
  // The drawing's own limits, so the box is where the picture puts it.
  view.fieldOfView = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  view.nearClip = std::max(camera.nearClipPlane, 0.01f);
  view.farClip = std::max(camera.farClipPlane, view.nearClip + 1);
  view.width = width;
  view.height = height;
  return view;
}

std::optional<ScreenBox> ViewFrustum::boundsOf(const std::vector<OrientedBox>& boxes) const {
  const Quaternion toView = rotation.conjugate();
  const float tanY = std::tan(fieldOfView * 0.5f * mathf::kDegToRad);
  const float tanX = tanY * width / height;
  Extent extent;
  auto project = [&](Vector3 p) { extent.add(p.x / (p.z * tanX), p.y / (p.z * tanY)); };
  for (const OrientedBox& box : boxes) {
    // The box's centre and half axes turned into the view once, its corners added up from
    // them: a chase camera projects a car's boxes several times a frame.
    const Quaternion turn = toView * box.rotation;
    const Vector3 mid = toView * (box.center - position);
    const Vector3 ax = turn * Vector3{box.halfSize.x, 0, 0};
    const Vector3 ay = turn * Vector3{0, box.halfSize.y, 0};
    const Vector3 az = turn * Vector3{0, 0, box.halfSize.z};
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i)
      corners[i] = mid + ((i & 1) ? ax : -ax) + ((i & 2) ? ay : -ay) + ((i & 4) ? az : -az);
    // The part of the box between the near and far planes: its corners there, and where its
    // edges cross either plane. A convex box's slice is the hull of those points.
    for (const Vector3& c : corners)
      if (c.z >= nearClip && c.z <= farClip) project(c);
    for (const auto& edge : kEdges) {
      const Vector3 a = corners[edge[0]], b = corners[edge[1]];
      for (float plane : {nearClip, farClip}) {
        if ((a.z - plane) * (b.z - plane) >= 0) continue;
        project(Vector3::lerp(a, b, (plane - a.z) / (b.z - a.z)));
      }
    }
  }
  if (extent.empty()) return std::nullopt;
  // Cut to the picture; a slice wholly beside it is out of view.
  const float x0 = std::max(extent.x0, -1.0f), x1 = std::min(extent.x1, 1.0f);
  const float y0 = std::max(extent.y0, -1.0f), y1 = std::min(extent.y1, 1.0f);
  if (x0 > x1 || y0 > y1) return std::nullopt;
  return ScreenBox{(x0 + 1) * 0.5f * width, (y0 + 1) * 0.5f * height, (x1 + 1) * 0.5f * width,
                   (y1 + 1) * 0.5f * height};
}

}  // namespace engine
