// The showroom's cars: a body stretched to the car's body collider and a cabin at its own
// size on top, in kinds (named as the models' body shapes) that each read as their sort of
// car from the chase camera.
#include <cstring>
#include <string>
#include <vector>

#include "frontend/draw/Matrix4.h"
#include "frontend/draw/MeshCatalog.h"

namespace frontend::meshes {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

const Paint kGlass = Paint::solid(0.08f, 0.1f, 0.13f);
const Paint kHeadlamp = Paint::solid(1.0f, 0.95f, 0.75f);
const Paint kTailLamp = Paint::solid(0.85f, 0.05f, 0.05f);
const Paint kBlack = Paint::solid(0.04f, 0.04f, 0.045f);
const Paint kChrome = Paint::solid(0.78f, 0.78f, 0.82f);

void rearWing(MeshData& m) {
  for (float side : {-0.3f, 0.3f}) m.addBox({side, 0.62f, -0.44f}, {0.04f, 0.25f, 0.05f}, kBlack);
  m.addBox({0, 0.76f, -0.45f}, {1.0f, 0.05f, 0.12f}, Paint::shade(0.85f));
}

void chromeStrips(MeshData& m) {
  for (float side : {-0.505f, 0.505f}) m.addBox({side, 0.05f, 0}, {0.01f, 0.04f, 0.8f}, kChrome);
}

void scoopAndStripes(MeshData& m) {
  m.addBox({0, 0.56f, 0.28f}, {0.3f, 0.14f, 0.2f}, kBlack);
  for (float side : {-0.09f, 0.09f})
    m.addBox({side, 0.501f, 0}, {0.08f, 0.01f, 0.98f}, Paint::solid(0.95f, 0.95f, 0.95f));
}

void pickupBed(MeshData& m) {
  for (float side : {-0.47f, 0.47f})
    m.addBox({side, 0.62f, -0.22f}, {0.06f, 0.25f, 0.56f}, Paint::shade(0.9f));
  m.addBox({0, 0.62f, -0.48f}, {1.0f, 0.25f, 0.04f}, Paint::shade(0.9f));
  m.addBox({0, 0.505f, -0.22f}, {0.88f, 0.01f, 0.54f}, kBlack);
}

void intakesAndTailWing(MeshData& m) {
  for (float side : {-0.5f, 0.5f}) m.addBox({side, -0.05f, -0.1f}, {0.02f, 0.3f, 0.25f}, kBlack);
  m.addBox({0, 0.5f, -0.46f}, {0.9f, 0.04f, 0.08f}, kBlack);
}

/// One kind of car, by the name the showroom's models give as their body shape
/// (tools/gameplay/cars.py): what sets its body and cabin apart.
struct CarKind {
  const char* name;
  /// Side outline of the body in the unit box: (z forward, y up), nose at +z.
  std::vector<Vector2> outline;
  /// Rounding of the body's edges in the unit box.
  float bevel;
  /// A knife nose: the headlamps sit low and there is no grille.
  bool lowNose;
  /// What only this kind carries; none for a plain body.
  void (*details)(MeshData&);
  /// Cabin size in metres (width, height, length); the scene places it on the body.
  Vector3 cabin;
  /// How far the windscreen and the rear window lean in, shares of the cabin's half length.
  float windscreenLean, rearLean;
  /// A bubble canopy instead of a glasshouse.
  bool canopy;
};

const std::vector<CarKind>& carKindTable() {
  static const std::vector<CarKind> kinds = {
      {"sport",  // low wedge nose, short rounded tail, rear wing on two posts
       {{0.5f, -0.2f},
        {0.44f, 0.18f},
        {0.1f, 0.5f},
        {-0.4f, 0.5f},
        {-0.5f, 0.25f},
        {-0.5f, -0.3f},
        {-0.44f, -0.5f},
        {0.42f, -0.5f}},
       0.1f,
       false,
       rearWing,
       {1.45f, 0.4f, 1.6f},
       0.75f,
       0.6f,
       false},
      {"coupe",  // long bonnet, smooth fall at the rear, chrome strip along each side
       {{0.5f, -0.1f},
        {0.45f, 0.3f},
        {0.15f, 0.5f},
        {-0.35f, 0.5f},
        {-0.5f, 0.2f},
        {-0.5f, -0.35f},
        {-0.44f, -0.5f},
        {0.44f, -0.5f}},
       0.1f,
       false,
       chromeStrips,
       {1.5f, 0.45f, 1.8f},
       0.5f,
       0.35f,
       false},
      {"sedan",  // three boxes, upright nose and boot
       {{0.5f, 0.0f},
        {0.48f, 0.35f},
        {0.3f, 0.5f},
        {-0.38f, 0.5f},
        {-0.5f, 0.35f},
        {-0.5f, -0.35f},
        {-0.46f, -0.5f},
        {0.46f, -0.5f}},
       0.1f,
       false,
       nullptr,
       {1.6f, 0.5f, 2.2f},
       0.5f,
       0.35f,
       false},
      {"muscle",  // square, tall front, kicked-up tail, bonnet scoop and twin stripes
       {{0.5f, 0.1f},
        {0.49f, 0.5f},
        {-0.45f, 0.5f},
        {-0.5f, 0.42f},
        {-0.5f, -0.35f},
        {-0.47f, -0.5f},
        {0.47f, -0.5f}},
       0.04f,
       false,
       scoopAndStripes,
       {1.55f, 0.45f, 1.8f},
       0.5f,
       0.35f,
       false},
      {"super",  // very low knife nose, flat deck, rear wing
       {{0.5f, -0.35f},
        {0.4f, 0.05f},
        {0.0f, 0.5f},
        {-0.45f, 0.5f},
        {-0.5f, 0.3f},
        {-0.5f, -0.2f},
        {-0.42f, -0.5f},
        {0.4f, -0.5f}},
       0.1f,
       true,
       rearWing,
       {1.4f, 0.38f, 1.5f},
       0.75f,
       0.6f,
       false},
      {"pickup",  // blunt and tall, the bed's walls and tailgate behind the cabin
       {{0.5f, -0.05f},
        {0.49f, 0.45f},
        {0.42f, 0.5f},
        {-0.5f, 0.5f},
        {-0.5f, -0.4f},
        {-0.46f, -0.5f},
        {0.46f, -0.5f}},
       0.04f,
       false,
       pickupBed,
       {1.75f, 0.6f, 1.6f},
       0.25f,
       0.1f,
       false},
      {"hyper",  // teardrop, side intakes and a low tail wing, a bubble canopy
       {{0.5f, -0.3f},
        {0.38f, 0.15f},
        {0.05f, 0.5f},
        {-0.3f, 0.45f},
        {-0.5f, 0.1f},
        {-0.5f, -0.25f},
        {-0.42f, -0.5f},
        {0.4f, -0.5f}},
       0.1f,
       true,
       intakesAndTailWing,
       {1.35f, 0.35f, 1.5f},
       0.5f,
       0.35f,
       true},
      {"hatch",  // short nose, upright rear
       {{0.5f, -0.1f},
        {0.46f, 0.3f},
        {0.3f, 0.5f},
        {-0.46f, 0.5f},
        {-0.5f, 0.35f},
        {-0.5f, -0.35f},
        {-0.46f, -0.5f},
        {0.46f, -0.5f}},
       0.1f,
       false,
       nullptr,
       {1.5f, 0.55f, 1.9f},
       0.5f,
       0.1f,
       false},
  };
  return kinds;
}

const CarKind* findKind(const std::string& name) {
  for (const CarKind& kind : carKindTable())
    if (name == kind.name) return &kind;
  return nullptr;
}

void addLamps(MeshData& m, const CarKind& kind) {
  float lampY = kind.lowNose ? -0.12f : 0.1f;
  for (float side : {-1.0f, 1.0f}) {
    m.addBox({side * 0.33f, lampY, 0.49f}, {0.22f, 0.14f, 0.04f}, kHeadlamp);
    m.addBox({side * 0.36f, 0.12f, -0.505f}, {0.18f, 0.12f, 0.03f}, kTailLamp);
  }
  // Grille and bumpers in black, so every paint keeps a face.
  if (!kind.lowNose) m.addBox({0, lampY - 0.02f, 0.5f}, {0.32f, 0.14f, 0.03f}, kBlack);
  m.addBox({0, -0.42f, 0.505f}, {0.96f, 0.14f, 0.03f}, kBlack);
  m.addBox({0, -0.42f, -0.505f}, {0.96f, 0.14f, 0.03f}, kBlack);
  // Side skirts, where the wheels meet the body.
  for (float side : {-1.0f, 1.0f}) m.addBox({side * 0.5f, -0.45f, 0}, {0.02f, 0.1f, 0.6f}, kBlack);
}

void buildBody(const CarKind& kind, MeshData& m) {
  m.addExtrusion(kind.outline, 0.5f, Paint::own(), 0.3f, kind.bevel);
  addLamps(m, kind);
  if (kind.details) kind.details(m);
}

void buildCabin(const CarKind& kind, MeshData& m) {
  Vector3 s = kind.cabin;
  float h = s.y / 2, l = s.z / 2;
  if (kind.canopy) {
    m.addEllipsoid({0, -h * 0.3f, 0}, {s.x / 2, s.y * 1.05f, l}, 8, 16, Paint::own());
    return;
  }
  float front = kind.windscreenLean * l;
  float rear = kind.rearLean * l;
  std::vector<Vector2> outline = {{l, -h}, {l - front, h}, {-l + rear, h}, {-l, -h}};
  m.addExtrusion(outline, s.x / 2, Paint::own(), 0, 0.12f);
  // A roof panel a shade lighter than the glass, and pillars between the windows.
  m.addBox({0, h + 0.01f, (rear - front) / 2}, {s.x * 0.74f, 0.02f, 2 * l - front - rear},
           Paint::shade(1.8f));
  for (float side : {-1.0f, 1.0f})
    m.addBox({side * s.x * 0.47f, 0, (rear - front) / 4}, {0.03f, s.y * 0.95f, 0.06f}, kBlack);
}

}  // namespace

std::vector<std::string> carKinds() {
  std::vector<std::string> names;
  for (const CarKind& kind : carKindTable()) names.push_back(kind.name);
  return names;
}

bool buildCar(const std::string& name, MeshData& out) {
  if (name == "wheel") {
    // Tyre in the object's colour; a silver rim with six dark spokes so the spin shows.
    const float radius = 0.35f, width = 0.26f;
    out.addCylinder({0, 0, 0}, 0, radius, width, 12, Paint::own());
    out.addCylinder({0, 0, 0}, 0, radius * 0.66f, width + 0.01f, 10, kChrome);
    for (int i = 0; i < 3; ++i) {
      Quaternion turn = Quaternion::euler(60.0f * i, 0, 0);
      out.addBox({0, 0, 0}, {width + 0.02f, radius * 1.2f, 0.05f}, kBlack, turn);
    }
    return true;
  }
  for (const char* prefix : {"car_body_", "car_cabin_"}) {
    size_t n = std::strlen(prefix);
    if (name.compare(0, n, prefix) != 0) continue;
    const CarKind* kind = findKind(name.substr(n));
    if (!kind) return false;
    if (prefix[4] == 'b')
      buildBody(*kind, out);
    else
      buildCabin(*kind, out);
    return true;
  }
  return false;
}

}  // namespace frontend::meshes
