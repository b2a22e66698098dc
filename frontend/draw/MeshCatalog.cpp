/*
 * Turns a mesh name into geometry and, separately, into its default surface. build offers the name
 * to the car, bike and prop builders in that order and stops at the first that accepts it. lookOf
 * does not check that a name can be built: one it has no rule for gets the plain default look.
 */
#include "frontend/draw/MeshCatalog.h"

namespace frontend::meshes {

bool build(const std::string& name, MeshData& out) {
  return buildCar(name, out) || buildBike(name, out) || buildProp(name, out);
}

bool isColliderShaped(const std::string& name) {
  return name == "road_pieces" || name == "ramp" || name == "curve" || name == "loop" ||
         name == "kicker" || name == "bank";
}

MeshLook lookOf(const std::string& name) {
  // Has to come before the isColliderShaped test, which also accepts "kicker" and would give it
  // the road texture.
  if (name == "kicker") return {"stripes", false, 4, 0};
  if (isColliderShaped(name)) return {"road", false, 4, 0};
  if (name == "platform") return {"metal", true, 3, 0};
  if (name == "box" || name == "pillar") return {"concrete", true, 3, 0};
  if (name == "crate_piece") return {"crate", false, 4, 0};
  if (name == "finish_arch") return {"finish", false, 4, 0};
  if (name == "enemy_block" || name == "bump" || name == "lift_gate")
    return {"stripes", false, 4, 0};
  if (name == "spikes" || name == "hammer") return {"metal", false, 4, 0};
  if (name.compare(0, 9, "car_body_") == 0 || name == "bike_body") return {"", false, 4, 0};
  if (name == "booster_glow") return {"", false, 4, 1, false, 0};
  if (name == "skid_mark") return {"", false, 4, 0.6f, false, 150};
  if (name == "wheel" || name == "bike_wheel") return {"", false, 4, 0, false, 140};
  if (name == "needle" || name == "dial") return {"", false, 4, 0, false, 40};
  return {};
}

}  // namespace frontend::meshes
