#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics_scene/WheelCollider.h"

class BikeController;

/// Leaves skid marks behind the motorbike: one copy of the template per physics step while
/// the rear wheel slides under the rear brake or the front wheel is braked fully, each turned
/// towards the previous mark of either wheel.
class BikeSkid : public engine::Component {
  SKYWAY_COMPONENT_DECL(BikeSkid)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in BikeSkid.cpp.
  engine::Ref<BikeController> linkToBike;
  engine::Ref<engine::GameObject> skidMarkDecal;

  /// Where the last mark went, world m; (0, 0, 0) until the first skid.
  engine::Vector3 lastMarkPosition() const { return lastSkidMarkPos; }

  void start() override;
  void fixedUpdate() override;

 private:
  /// Leaves a mark at the contact at the given template scale.
  void leaveMark(const engine::WheelGroundHit& contact, float scale);

  /// The last wheel contact read.
  std::optional<engine::WheelGroundHit> hit;
  engine::Vector3 skidMarkPos;
  engine::Vector3 lastSkidMarkPos;
  engine::Vector3 relativePos;
  engine::Quaternion rotationToLastSkidmark;
};
