// Track props, hazards, pickups and markers.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "frontend/draw/MeshCatalog.h"

namespace frontend::meshes {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// These three are solid (fixed 1), so the parts using them keep their own colour whatever colour
// the object is given.
const Paint kDark = Paint::solid(0.08f, 0.08f, 0.09f);
const Paint kSteel = Paint::solid(0.62f, 0.64f, 0.68f);
const Paint kWhite = Paint::solid(0.95f, 0.95f, 0.95f);

/// Three arrows pointing forward, flat on the road: the nitro run-up.
void chevrons(MeshData& m) {
  // The arrows sit at z -2, 0 and 2. Each is two mirrored bars, turned by opposite angles so that
  // their inner ends meet near x 0 and form a V.
  for (int i = 0; i < 3; ++i) {
    float z = -2.0f + 2.0f * i;
    for (float side : {-1.0f, 1.0f})
      m.addBox({side * 1.3f, 0.06f, z}, {3.0f, 0.04f, 0.7f}, Paint::own(),
               Quaternion::euler(0, side * -35.0f, 0));
  }
}

}  // namespace

// Pieces are appended to `out`, which is not cleared first; an unknown name returns false and
// leaves it untouched.
bool buildProp(const std::string& name, MeshData& out) {
  if (name == "box" || name == "platform" || name == "crate_piece") {
    out.addBox({0, 0, 0}, {1, 1, 1}, Paint::own());
    if (name == "platform") {  // a light rim round the showroom floor
      out.addBox({0, 0.5f, 0.495f}, {1.0f, 0.02f, 0.01f}, Paint::shade(1.5f));
      out.addBox({0, 0.5f, -0.495f}, {1.0f, 0.02f, 0.01f}, Paint::shade(1.5f));
    }
    return true;
  }
  if (name == "pillar") {
    out.addCylinder({0, 0, 0}, 1, 0.5f, 1, 20, Paint::own());
    return true;
  }
  if (name == "bump") {
    // Half an ellipse in (z, y): t 0 gives (0.5, -0.5), t pi/2 the crown (0, 0.5) and t pi (-0.5,
    // -0.5).
    std::vector<Vector2> arc;
    for (int i = 0; i <= 10; ++i) {
      float t = engine::mathf::kPi * i / 10;
      arc.push_back({0.5f * std::cos(t), -0.5f + std::sin(t)});
    }
    out.addExtrusion(arc, 0.5f, Paint::own());
    return true;
  }
  if (name == "flag_pole") {
    out.addCylinder({0, 0, 0}, 1, 0.03f, 1, 10, Paint::own());
    out.addEllipsoid({0, 0.5f, 0}, {0.06f, 0.025f, 0.06f}, 6, 10, Paint::solid(0.95f, 0.8f, 0.2f));
    out.addCylinder({0, -0.49f, 0}, 1, 0.12f, 0.02f, 12, kDark);
    return true;
  }
  if (name == "flag_cloth") {
    // A waving sheet hung from the pole; drawn from both sides.
    const int columns = 8;
    const float width = 1.4f, height = 0.9f;
    std::uint32_t first = static_cast<std::uint32_t>(out.vertices.size());
    for (int i = 0; i <= columns; ++i) {
      float u = static_cast<float>(i) / columns;
      // The sway is multiplied by u, so the edge at the pole (u 0) stays still. `slope` is dz/du
      // by the product rule (0.12 * 6 = 0.72), so it has to change whenever this line does.
      float z = 0.12f * std::sin(u * 6.0f) * u;
      float slope = 0.72f * std::cos(u * 6.0f) * u + 0.12f * std::sin(u * 6.0f);
      Vector3 n(-slope * 0.1f, 0, 1);
      out.addVertex({0.04f + u * width, height / 2, z}, n, u, 1, Paint::own());
      out.addVertex({0.04f + u * width, -height / 2, z}, n, u, 0, Paint::own());
    }
    for (int i = 0; i < columns; ++i) {
      // Column i owns the corners first + 2i (top) and first + 2i + 1 (bottom), so a to a + 3 are
      // the four corners of one strip, split into two triangles.
      std::uint32_t a = first + 2 * i;
      out.addTriangle(a, a + 1, a + 2);
      out.addTriangle(a + 1, a + 3, a + 2);
    }
    return true;
  }
  if (name == "barrel") {
    out.addCylinder({0, 0, 0}, 1, 0.5f, 1, 18, Paint::own());
    // A radius of 0.51 against the drum's 0.5 lifts the hoops clear of its side so they show.
    for (float y : {-0.3f, 0.3f})
      out.addCylinder({0, y, 0}, 1, 0.51f, 0.07f, 18, Paint::shade(0.5f));
    out.addCylinder({0, 0.5f, 0}, 1, 0.42f, 0.02f, 18, Paint::shade(0.7f));
    return true;
  }
  if (name == "enemy_block") {
    out.addBox({0, 0, 0}, {1, 1, 1}, Paint::own());
    for (float side : {-1.0f, 1.0f})
      out.addBox({side * 0.5f, 0.15f, 0}, {0.02f, 0.18f, 0.5f}, Paint::solid(1, 0.9f, 0.1f));
    return true;
  }
  if (name == "spikes") {
    out.addBox({0, -0.43f, 0}, {1, 0.14f, 1}, kDark);
    // The cones start on the base plate's top at y -0.36 and reach 0.5; the end radius of 0 brings
    // them to a point.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 6; ++j)
        out.addCylinder({-0.375f + 0.25f * i, 0.07f, -0.417f + 0.167f * j}, 1, 0.09f, 0.86f, 8,
                        Paint::own(), 0.0f);
    return true;
  }
  if (name == "hammer") {
    out.addCylinder({-0.1f, 0, 0}, 0, 0.22f, 0.8f, 12, kSteel);
    out.addBox({0.4f, 0, 0}, {0.2f, 1.0f, 1.0f}, Paint::own());
    out.addCylinder({-0.5f, 0, 0}, 0, 0.4f, 0.04f, 12, kDark);
    return true;
  }
  if (name == "lift_gate") {
    // Two posts and a lintel round a see-through panel in the object's colour.
    for (float side : {-0.48f, 0.48f}) out.addBox({side, 0, 0}, {0.04f, 1, 0.6f}, kSteel);
    out.addBox({0, 0.47f, 0}, {1, 0.06f, 0.6f}, kSteel);
    out.addBox({0, -0.05f, 0}, {0.92f, 0.9f, 0.05f}, Paint::own());
    return true;
  }
  if (name == "booster_glow") {
    chevrons(out);
    return true;
  }
  if (name == "finish_arch") {
    // The "finish" texture is plain white below v 0.5 and checked above: the posts take the
    // white, the banner the checks in squares of 0.4 m.
    for (float side : {-9.0f, 9.0f})
      out.addBox({side, 3, 0}, {0.9f, 9.0f, 0.9f}, Paint::shade(0.9f));
    // This sets every vertex in `out` so far, so it has to run before the banner is added.
    for (Vertex& v : out.vertices) v.u = 0.5f, v.v = 0.25f;
    size_t bannerFrom = out.vertices.size();
    out.addBox({0, 6.9f, 0}, {18.9f, 1.6f, 0.4f}, Paint::own());
    for (size_t i = bannerFrom; i < out.vertices.size(); ++i) {
      Vertex& v = out.vertices[i];
      // Adding pz makes u run across the banner's narrow ends too. Heights 6.1 to 7.7 map to v 0.5
      // to 0.9995; stopping short of 1 keeps a repeating texture from wrapping round to the white
      // half.
      v.u = (v.px + v.pz) / 3.2f;
      v.v = 0.5f + 0.5f * std::clamp((v.py - 6.1f) / 1.6f, 0.0f, 1.0f) * 0.999f;
    }
    return true;
  }
  if (name == "skid_mark") {
    out.addQuad({-0.12f, 0.02f, -0.3f}, {-0.12f, 0.02f, 0.3f}, {0.12f, 0.02f, 0.3f},
                {0.12f, 0.02f, -0.3f}, Paint::own());
    return true;
  }
  if (name == "signpost") {
    out.addCylinder({0, -0.5f, 0}, 1, 0.06f, 2.0f, 8, kSteel);
    out.addBox({0, 0.6f, 0}, {1.4f, 0.7f, 0.08f}, Paint::own());
    out.addBox({0, 0.6f, 0.045f}, {1.1f, 0.12f, 0.01f}, kDark);
    return true;
  }
  if (name == "dial") {
    out.addCylinder({0, 0, 0}, 2, 0.15f, 0.02f, 24, Paint::own());
    out.addCylinder({0, 0, -0.011f}, 2, 0.13f, 0.005f, 24, kWhite);
    return true;
  }
  if (name == "needle") {
    // Spans y -0.005 to 0.105, so turning it about z at the origin swings it like a clock hand; z
    // -0.02 puts it in front of the dial's white face.
    out.addBox({0, 0.05f, -0.02f}, {0.012f, 0.11f, 0.005f}, Paint::own());
    return true;
  }
  return false;
}

}  // namespace frontend::meshes
