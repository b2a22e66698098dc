#include "tools/levels/model/LevelDocument.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "packages/vehicles/CarController.h"
#include "tools/levels/model/Hazards.h"
#include "tools/levels/model/LevelNames.h"
#include "tools/levels/model/MedalTimes.h"
#include "tools/levels/model/RouteSpeeds.h"

namespace levels {

namespace {

using Json = nlohmann::ordered_json;

/// Centimetres are plenty in the files.
double cm(double v) {
  // Used for angles and amplitudes as well as positions. A tiny negative such as -0.001 rounds to
  // -0.0, which the next line turns into plain 0, so the sign of a rounding remainder never
  // reaches the file.
  double r = std::round(v * 100) / 100;
  return r == 0 ? 0.0 : r;
}
Json vec(Vec3 v) {
  return Json::array({cm(v.x), cm(v.y), cm(v.z)});
}
Json vec(double x, double y, double z) {
  return vec(Vec3{x, y, z});
}

// The name is set first, and ordered_json keeps keys in the order they were added, so the same
// level gives the same text on each build.
Json object(const std::string& name) {
  Json o;
  o["name"] = name;
  return o;
}

Json box(Vec3 size, bool trigger = false) {
  Json c{{"type", "BoxCollider"}, {"size", vec(size)}};
  if (trigger) c["isTrigger"] = true;
  return c;
}

// A brace list made up of pairs that begin with a string becomes a JSON object. That is why real
// lists in this code are spelled out with Json::array.
Json look(const std::string& mesh, std::vector<double> color) {
  return Json{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", color}};
}

// Indexed by mode. The lookup uses at(), so a mode outside the table, negative ones included,
// throws instead of reading past the end.
const std::vector<std::vector<double>> kRoadColors = {{0.85, 0.55, 0.2, 1},
                                                      {0.3, 0.65, 0.95, 1},
                                                      {0.75, 0.2, 0.2, 1},
                                                      {0.6, 0.45, 0.95, 1},
                                                      {0.35, 0.8, 0.45, 1}};
const std::vector<double> kWhite = {1, 1, 1, 1};
const std::vector<double> kRed = {0.85, 0.15, 0.1, 1};

Json failVolume() {
  return Json{{"type", "GCFailScript"},
              {"FailPanel", "Canvas/FailPanel"},
              {"FailText", "Canvas/FailText"},
              {"rcpanel", "Canvas/rcpanel"},
              {"rccam", "CarCamera"},
              {"bikecam", "CarCamera"},
              {"addloading", "Canvas/addloading"}};
}

// Only the yaw is written, so whatever is placed this way stands upright even on a sloping piece.
// An empty tag leaves the key out altogether.
void place(Json& o, Vec3 position, double yaw, const std::string& tag = "") {
  if (!tag.empty()) o["tag"] = tag;
  o["position"] = vec(position);
  o["rotation"] = vec(0, yaw, 0);
}

/// Euler angles (degrees, each in (-180, 180]) that turn +Z along `forward` and +Y to `up`.
Vec3 anglesOf(Vec3 forward, Vec3 up) {
  auto f = [](Vec3 v) {
    return engine::Vector3{static_cast<float>(v.x), static_cast<float>(v.y),
                           static_cast<float>(v.z)};
  };
  engine::Vector3 e = engine::Quaternion::lookRotation(f(forward), f(up)).eulerAngles();
  return {wrapDegrees(e.x), wrapDegrees(e.y), wrapDegrees(e.z)};
}

Json slabObject(const Slab& s, int index) {
  Vec3 d = s.b - s.a;
  double yaw = degrees(std::atan2(d.x, d.z));
  double pitch = degrees(std::atan2(-d.y, d.planLength()));
  double roll = s.roll;
  if (s.up) {
    Vec3 e = anglesOf(d, *s.up);
    pitch = e.x;
    yaw = e.y;
    roll = e.z;
  }
  engine::Vector3 up = engine::Quaternion::euler(static_cast<float>(pitch), static_cast<float>(yaw),
                                                 static_cast<float>(roll)) *
                       engine::Vector3{0, 1, 0};
  Vec3 mid = (s.a + s.b) * 0.5;
  Vec3 centre = mid - Vec3{up.x, up.y, up.z} * (kThickness / 2);
  char name[16];
  std::snprintf(name, sizeof name, "R%03d", index);
  Json o = object(name);
  if (s.up) o["tag"] = engine::vehicles::CarController::kLoopTag;  // its suspension knows the deck
  o["static"] = true;
  o["position"] = vec(centre);
  o["rotation"] = vec(pitch, yaw, roll);
  o["components"] = Json::array({box({s.width, kThickness, d.length() + s.overlap})});
  return o;
}

class Items {
 public:
  explicit Items(std::string path) : path_(std::move(path)) {}
  Json list = Json::array();

  void add(const PlacedItem& it) {
    const std::string& w = it.placement.what;
    if (w == "nitro") {
      Json o = object("Nitro");
      place(o, it.position, it.yaw);
      o["components"] = Json::array({box({4, 2.4, 2}, true),
                                     {{"type", "nos"}, {"Max", 80}, {"Min", 60}},
                                     {{"type", "SpriteRenderer"}, {"sprite", "fx/nitro"}}});
      list.push_back(o);
    } else if (w == "flag") {
      Json cloth = object("Cloth");
      cloth["position"] = vec(0, 1.5, 0);
      cloth["components"] =
          Json::array({{{"type", "RotataionFlag"}}, look("flag_cloth", {1, 0.2, 0.2, 1})});
      Json o = object("Flag");
      place(o, it.position, it.yaw, "Flag");
      o["components"] = Json::array({box({2, 4, 2}, true), look("flag_pole", kWhite)});
      o["children"] = Json::array({cloth});
      list.push_back(o);
    } else if (w == "box") {
      crate(it);
    } else if (w == "enemy") {
      enemy(it);
    } else if (w == "spikes") {
      // Solid, so they reach the car's own trigger (two triggers never meet). A bed across
      // a whole lane, rising and sinking but never below the road.
      HazardReach reach = hazardReach(it);
      Json o = object(hazardName("Spikes", it, reach, 2));
      place(o, it.position, it.yaw, "Sspikes");
      o["components"] = Json::array(
          {Json{{"type", "BoxCollider"},
                {"size", vec(2 * reach.halfWidth, 1.2, 4)},
                {"center", vec(0, 0.6, 0)}},
           {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
           {{"type", "Oscillator"}, {"axis", vec(0, 1, 0)}, {"amplitude", 0.8}, {"period", 1.6}},
           look("spikes", {0.8, 0.8, 0.85, 1})});
      list.push_back(o);
    } else if (w == "obstacle") {
      Json o = object(hazardName("DeathObstacle", it, hazardReach(it), 1));
      place(o, it.position, it.yaw);
      o["components"] = Json::array(
          {box({2 * kBarrelHalfWidth, 2, 2}), {{"type", "DeathModeScript"}}, look("barrel", kRed)});
      if (it.placement.swing) {
        // The arm turns across the road round the barrel, over the middle of it: only the
        // lane away from the barrel is clear.
        Json arm = object("Arm");
        arm["position"] = vec(0, 1, 0);
        arm["components"] = Json::array({box({2 * kArmHalfLength, 0.8, 0.8}),
                                         {{"type", "RoatateOuter"}, {"speed", 1.5}},
                                         {{"type", "DeathModeScript"}},
                                         look("hammer", kRed)});
        o["children"] = Json::array({arm});
      }
      list.push_back(o);
    } else if (w == "booster") {
      // The "booost" marker whose first child a starting GCnewone switches on.
      Json glow = object("Glow");
      glow["active"] = false;
      glow["components"] = Json::array({look("booster_glow", {1, 0.8, 0.1, 0.8})});
      Json o = object("Booster");
      place(o, it.position, it.yaw, "booost");
      o["components"] = Json::array({{{"type", "GCnewone"}}});
      o["children"] = Json::array({glow});
      list.push_back(o);
    } else if (w == "stunt") {
      bool start = !stuntOpen_;
      stuntOpen_ = !stuntOpen_;
      marker(start ? "StuntStart" : "StuntEnd", start ? "start_stunt" : "End_stunt", it,
             {it.width, 3, 2});
    } else if (w == "pillar") {
      // Only a look: it stands under the road, where no car comes.
      Json o = object("Pillar");
      place(o, it.position, it.yaw);
      o["scale"] = vec(2.5, kPillarHeight, 2.5);
      o["components"] = Json::array({look("pillar", {0.55, 0.57, 0.6, 1})});
      list.push_back(o);
    } else if (w == "caron") {
      marker("CarOn", "caron", it, {it.width, 3, 2});
    }
  }

  // The gate stands half a metre before the lift point, so a car meets it on the way there. The
  // 1.5 m offset is half the box's height, which puts its lower edge at road level.
  void lift(const Lift& l) {
    Json o = object(l.tag + "Marker");
    Vec3 at = l.at - forwardOf(l.yaw) * 0.5 + Vec3{0, 1.5, 0};
    place(o, at, l.yaw, l.tag);
    o["components"] =
        Json::array({box({l.width, 3, 1.5}, true), look("lift_gate", {0.2, 0.9, 1, 0.6})});
    list.push_back(o);
  }

  void gap(const Gap& g) {
    // A gap without a catch depth gets no fail volume.
    if (g.catchDepth <= 0) return;
    Vec3 mid = (g.from + g.to) * 0.5;
    double length = (g.to - g.from).planLength();
    Json o = object("GapFail");
    // The volume lies level below the middle of the gap, even when the two ends differ in height.
    // It reaches 15 m past each side and 2 m past each end: an 8 m wide, 10 m long gap gets a box
    // of 38 by 4 by 14 m.
    place(o, mid - Vec3{0, g.catchDepth, 0}, g.yaw);
    o["components"] = Json::array({box({g.width + 30, 4, length + 4}, true), failVolume()});
    list.push_back(o);
  }

 private:
  void marker(const std::string& name, const std::string& tag, const PlacedItem& it, Vec3 size) {
    Json o = object(name);
    place(o, it.position, it.yaw, tag);
    o["components"] = Json::array({box(size, true)});
    list.push_back(o);
  }

  void crate(const PlacedItem& it) {
    // The list length is read before anything is added, and each crate adds two objects, so no two
    // crates share a name. If the first is Crate0, one that follows at once is Crate2. The paths
    // below find their objects by these names.
    std::string name = "Crate" + std::to_string(list.size());
    Json pieces = Json::array();
    Json paths = Json::array();
    for (int i = 0; i < 8; ++i) {
      Json p = object("Piece" + std::to_string(i));
      // The three bits of i choose the corner, half a metre from the crate's middle on each axis:
      // i = 5 gives (0.5, -0.5, 0.5).
      p["position"] = vec((i % 2 - 0.5), (i / 2 % 2) - 0.5, (i / 4 - 0.5));
      p["components"] = Json::array({look("crate_piece", {0.7, 0.5, 0.25, 1})});
      pieces.push_back(p);
      // Must spell out the real nesting: level path, "Track", the crate, then the piece. Renaming
      // any of these objects means changing this path as well.
      paths.push_back(path_ + "/Track/" + name + "/Piece" + std::to_string(i));
    }
    // The splinters stay beside the box: the box object itself goes when it breaks.
    Json splinters = object(name + "Splinters");
    place(splinters, it.position, it.yaw);
    splinters["active"] = false;
    splinters["components"] = Json::array({{{"type", "ParticleSystem"}, {"effect", "crate"}}});
    list.push_back(splinters);
    Json o = object(name);
    place(o, it.position, it.yaw);
    o["components"] = Json::array({box({2, 2, 2}, true),
                                   {{"type", "boxdetector"},
                                    {"boxpieces", paths},
                                    {"particles", path_ + "/Track/" + name + "Splinters"}}});
    o["children"] = pieces;
    list.push_back(o);
  }

  void enemy(const PlacedItem& it) {
    // An "Enemy" block sweeping across the road and back: touching it fails the level, so a
    // car passes on the side the block is leaving, or waits for it.
    HazardReach reach = hazardReach(it);
    Vec3 axis = rightOf(it.yaw);
    Json o = object(hazardName("Enemy", it, reach, 1.5));
    place(o, it.position, it.yaw, "Enemy");
    o["components"] =
        Json::array({box({2 * kEnemyHalfWidth, 3, 3}),
                     {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                     {{"type", "Oscillator"},
                      {"axis", vec(axis)},
                      {"amplitude", cm(reach.sweep)},
                      {"period", it.placement.period}},
                     look("enemy_block", {0.9, 0.1, 0.1, 1})});
    list.push_back(o);
  }

  /// A hazard's object name, unique in the level so the drivers' route can point at it, and
  /// its entries in those lists: half its width across the road (anything swinging on it
  /// included), half the road's width there, half its length along the road; how long the
  /// road has been that wide before it.
  std::string hazardName(const std::string& kind, const PlacedItem& it, const HazardReach& reach,
                         double halfLength) {
    std::string name = kind + std::to_string(list.size());
    hazardPaths.push_back(path_ + "/Track/" + name);
    hazardSizes.push_back(vec(reach.halfWidth, it.width / 2, halfLength));
    hazardRunUps.push_back(std::round(it.runUp));
    return name;
  }

 public:
  Json hazardPaths = Json::array();
  Json hazardSizes = Json::array();
  Json hazardRunUps = Json::array();

 private:
  std::string path_;
  // True between a stunt's start marker and its end marker.
  bool stuntOpen_ = false;
};

}  // namespace

// Has to match where the level's root object sits in the scene, since crates build their
// references on it.
std::string levelPath(int mode, const std::string& name) {
  return std::string("Levels/") + kModeNames.at(static_cast<std::size_t>(mode)) + "/" + name;
}

Json levelDocument(int mode, const LevelDescription& level, const TrackLayout& track) {
  Json slabs = Json::array();
  for (std::size_t i = 0; i < track.slabs.size(); ++i)
    slabs.push_back(slabObject(track.slabs[i], static_cast<int>(i)));
  // One look for the whole road: the front end draws its slabs in one batch.
  Json road = object("Road");
  road["components"] =
      Json::array({look("road_pieces", kRoadColors.at(static_cast<std::size_t>(mode)))});
  road["children"] = slabs;

  Json points = Json::array();
  // The drive starts in the showroom, just behind the road's first metre.
  points.push_back(vec(0, 0.5, 0));
  std::vector<Vec3> ups;
  for (Vec3 p : routePoints(track, &ups)) points.push_back(vec(p));
  Json route = object("Route");
  Json carRoute{{"type", "CarRoute"}, {"closed", false}, {"points", points}};
  if (hasLoop(track)) {
    // Round a loop the drivers need the road's normal to tell its turn over from a bend.
    Json normals = Json::array({vec(0, 1, 0)});
    for (Vec3 n : ups) normals.push_back(vec(n));
    carRoute["normals"] = normals;
  }
  std::vector<float> limits = routeSpeedLimits(track);
  if (std::any_of(limits.begin(), limits.end(), [](float l) { return l > 0; })) {
    // The first segment, from the showroom onto the road, has no limit of its own.
    Json speeds = Json::array({0.0});
    for (float l : limits) speeds.push_back(std::round(l));
    carRoute["speedLimits"] = speeds;
  }
  Items items(levelPath(mode, level.name));
  for (const PlacedItem& it : track.items) items.add(it);
  for (const Gap& g : track.gaps) items.gap(g);
  for (const Lift& l : track.lifts) items.lift(l);
  if (!items.hazardPaths.empty()) {
    // The drivers look ahead for these to pick a lane or a moment to pass.
    carRoute["hazards"] = items.hazardPaths;
    carRoute["hazardSizes"] = items.hazardSizes;
    carRoute["hazardRunUps"] = items.hazardRunUps;
  }
  route["components"] = Json::array({carRoute});
  Json trackObject = object("Track");
  trackObject["children"] = items.list;

  Json root = object(level.name);
  root["active"] = false;
  if (level.par) {
    MedalTimes medals = medalTimesFromPar(*level.par);
    root["components"] = Json::array({{{"type", "ParTime"},
                                       {"seconds", cm(*level.par)},
                                       {"gold", medals.gold},
                                       {"silver", medals.silver},
                                       {"bronze", medals.bronze}}});
  }
  root["children"] = Json::array({road, route, trackObject});
  return Json{{"$generated", "by skyway-levels build from assets/levels/src/" + level.name +
                                 ".lvl; edit the description, not this file"},
              {"objects", Json::array({root})}};
}

std::string documentText(const Json& document) {
  // Indented as the scenes are, so that a changed level diffs by line.
  return document.dump(1) + "\n";
}

}  // namespace levels
