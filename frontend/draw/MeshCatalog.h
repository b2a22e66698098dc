#pragma once

#include <string>
#include <vector>

#include "frontend/draw/MeshData.h"

namespace frontend {

/// How a named mesh is surfaced by default.
struct MeshLook {
  /// Built-in texture name ("" plain colour).
  std::string texture;
  /// Texture laid by world position (large slabs) instead of the mesh's own UVs.
  bool worldUv = false;
  /// Metres one texture repeat covers when worldUv is set.
  float uvMetres = 4;
  /// 0 lit normally, 1 glows at full colour whatever the light.
  float glow = 0;
  /// Drawn into the sun's shadow map (small round parts under a body are not: their
  /// shadow is lost in the body's and would cost a draw).
  bool castsShadow = true;
  /// Not drawn farther than this from the camera, m (0: always drawn); small parts are a
  /// pixel or two by then.
  float farthest = 0;
};

/// The built-in meshes, made in code. Meshes drawn on an object with a box collider are
/// made in the unit box (-0.5..0.5 on each axis) and stretched to the collider; the rest
/// are made at their size in metres.
namespace meshes {

/// Fills `out` with the named mesh; false for a name we do not know.
bool build(const std::string& name, MeshData& out);
/// Car bodies and cabins ("car_body_sport", "car_cabin_hatch"...) and the wheel.
bool buildCar(const std::string& name, MeshData& out);
/// Motorbike parts and the rider.
bool buildBike(const std::string& name, MeshData& out);
/// Track props, hazards and pickups.
bool buildProp(const std::string& name, MeshData& out);
MeshLook lookOf(const std::string& name);
/// Meshes whose shape is the object's own colliders (a level's road, ramps, curves, loops).
bool isColliderShaped(const std::string& name);
/// The names of the car kinds ("sport", "hatch"...): the body shapes of the car list.
std::vector<std::string> carKinds();

}  // namespace meshes
}  // namespace frontend
