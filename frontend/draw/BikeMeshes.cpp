// The motorbike and its rider, at their sizes in metres (the bike's body alone is stretched
// to its collider).
#include <string>
#include <vector>

#include "frontend/draw/MeshCatalog.h"

namespace frontend::meshes {

using engine::Quaternion;
using engine::Vector3;

namespace {

const Paint kBikeBlack = Paint::solid(0.05f, 0.05f, 0.05f);
const Paint kBikeChrome = Paint::solid(0.8f, 0.8f, 0.84f);
const Paint kSeat = Paint::solid(0.12f, 0.1f, 0.09f);

}  // namespace

// Each branch appends one part to `out` and returns true; an unknown name returns false with `out`
// untouched. `Paint::own()` takes the object's colour, while `Paint::solid` keeps its colour on
// every bike.
bool buildBike(const std::string& name, MeshData& out) {
  // Numbers in this part are shares of the collider, not metres: on a collider 2 m long the
  // exhaust's 0.5 becomes 1 m. Outline points are (z, y) with the nose at z 0.5.
  if (name == "bike_body") {
    // Fairing, tank and tail in the paint; seat, engine and exhaust on their own.
    out.addExtrusion({{0.5f, 0.1f},
                      {0.42f, 0.5f},
                      {0.05f, 0.45f},
                      {-0.15f, 0.2f},
                      {-0.5f, 0.35f},
                      {-0.5f, 0.15f},
                      {-0.2f, -0.1f},
                      {0.3f, -0.2f}},
                     0.4f, Paint::own(), 0.3f, 0.3f);
    // The seat's underside at y 0.2 meets the lowest point of the outline's dip, (-0.15, 0.2), so
    // moving either one opens a gap or buries the seat.
    out.addBox({0, 0.25f, -0.22f}, {0.6f, 0.1f, 0.4f}, kSeat);
    out.addBox({0, -0.32f, 0.05f}, {0.8f, 0.36f, 0.4f}, Paint::solid(0.25f, 0.25f, 0.27f));
    out.addCylinder({0.42f, -0.3f, -0.3f}, 2, 0.09f, 0.5f, 10, kBikeChrome);
    out.addBox({0, 0.25f, 0.5f}, {0.4f, 0.1f, 0.03f}, Paint::solid(1, 0.95f, 0.75f));
    return true;
  }
  if (name == "bike_wheel") {
    const float radius = 0.33f, width = 0.12f;
    out.addCylinder({0, 0, 0}, 0, radius, width, 20, Paint::own());
    // Each inner layer is wider than the one it covers, so its end faces stand clear instead of
    // flickering in the same plane.
    out.addCylinder({0, 0, 0}, 0, radius * 0.78f, width + 0.01f, 18, kBikeChrome);
    out.addCylinder({0, 0, 0}, 0, 0.05f, width + 0.06f, 8, kBikeBlack);
    // `turn` must move the spoke's centre as well as tilt the box, or the spokes would not point
    // outwards. Each runs from 0.013 m to 0.251 m, just inside the rim's 0.257 m.
    for (int i = 0; i < 6; ++i) {
      Quaternion turn = Quaternion::euler(60.0f * i, 0, 0);
      out.addBox(turn * Vector3(0, radius * 0.4f, 0), {width + 0.02f, radius * 0.72f, 0.025f},
                 kBikeBlack, turn);
    }
    return true;
  }
  if (name == "bike_swing_arm") {
    // The offset of 0.05 down over 0.28 back is itself a slope of about 10 degrees, matching the
    // tilt, so the bars meet the cross tube at the origin.
    for (float side : {-0.09f, 0.09f})
      out.addBox({side, -0.05f, -0.28f}, {0.04f, 0.06f, 0.58f}, Paint::own(),
                 Quaternion::euler(-10, 0, 0));
    out.addCylinder({0, 0, 0}, 0, 0.04f, 0.22f, 8, Paint::own());
    return true;
  }
  if (name == "bike_fork_upper") {
    for (float side : {-0.08f, 0.08f})
      out.addCylinder({side, 0.25f, -0.05f}, 1, 0.03f, 0.5f, 8, Paint::own());
    out.addBox({0, 0.45f, -0.05f}, {0.24f, 0.05f, 0.08f}, Paint::own());
    return true;
  }
  if (name == "bike_fork_lower") {
    for (float side : {-0.08f, 0.08f})
      out.addCylinder({side, -0.05f, 0.03f}, 1, 0.04f, 0.3f, 8, Paint::own());
    return true;
  }
  if (name == "bike_handlebar") {
    out.addCylinder({0, 0, -0.05f}, 0, 0.02f, 0.62f, 8, Paint::own());
    for (float side : {-0.3f, 0.3f})
      out.addCylinder({side, 0, -0.05f}, 0, 0.03f, 0.12f, 8, kBikeBlack);
    return true;
  }
  if (name == "rider_limb") {
    out.addEllipsoid({0, 0, 0}, {0.065f, 0.16f, 0.065f}, 6, 10, Paint::own());
    return true;
  }
  if (name == "rider_head") {
    // A helmet with a dark visor.
    out.addEllipsoid({0, 0, 0}, {0.14f, 0.15f, 0.15f}, 8, 14, Paint::own());
    // The visor's front reaches z 0.15, level with the shell's foremost point, so its ends stand
    // out where the shell curves away.
    out.addBox({0, 0.01f, 0.11f}, {0.2f, 0.08f, 0.08f}, Paint::solid(0.05f, 0.07f, 0.1f));
    return true;
  }
  return false;
}

}  // namespace frontend::meshes
