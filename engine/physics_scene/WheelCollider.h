#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/physics/Tyre.h"

namespace engine {

class Rigidbody;
class Collider;

template <>
struct ValueTraits<physics::WheelFrictionCurve> {
  static constexpr ValueKind kind = ValueKind::Struct;
  static void load(physics::WheelFrictionCurve& v, const nlohmann::json& j, LoadContext&);
  static nlohmann::json save(const physics::WheelFrictionCurve& v, SaveContext&);
  static std::string print(const physics::WheelFrictionCurve& v);
  static std::string entry(const physics::WheelFrictionCurve& v) { return print(v); }
  static bool parse(physics::WheelFrictionCurve&, const std::string&) { return false; }
};

template <>
struct ValueTraits<physics::SuspensionSpring> {
  static constexpr ValueKind kind = ValueKind::Struct;
  static void load(physics::SuspensionSpring& v, const nlohmann::json& j, LoadContext&);
  static nlohmann::json save(const physics::SuspensionSpring& v, SaveContext&);
  static std::string print(const physics::SuspensionSpring& v);
  static std::string entry(const physics::SuspensionSpring& v) { return print(v); }
  static bool parse(physics::SuspensionSpring&, const std::string&) { return false; }
};

/// Ground contact of a wheel, as the game reads it.
struct WheelGroundHit {
  Vector3 point, normal, forwardDir, sidewaysDir;
  /// Suspension force, N.
  float force = 0;
  float forwardSlip = 0, sidewaysSlip = 0;
  /// The collider touched, or nullptr.
  Collider* collider = nullptr;
  /// How far the wheel hangs below the top of its travel, m, along the body's up: from that
  /// top as the body stands now down to the last step's contact, less a radius; negative
  /// once the contact reaches past the top. The body has moved since the step cast, so this
  /// is not the step's own spring length; the anti-roll bar and a loop's bump stops act on
  /// the car as it stands.
  float travel = 0;
  /// The same as a share of the travel, 0 (pressed all the way in) to 1 (hanging free); 1 for
  /// a wheel without travel.
  float extension = 1;
};

/// A suspended wheel of the rigid body on this object or an ancestor: a cast along the
/// wheel's down direction with a spring, tyre friction curves, drive, brake and steering.
class WheelCollider : public Component {
  SKYWAY_COMPONENT_DECL(WheelCollider)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in WheelCollider.cpp.
  // Scene values (changes take effect at once).
  Vector3 center() const { return desc_.center; }
  void setCenter(Vector3 c);
  float radius() const { return desc_.radius; }
  void setRadius(float r);
  float mass() const { return desc_.mass; }
  void setMass(float m);
  float suspensionDistance() const { return desc_.suspensionDistance; }
  void setSuspensionDistance(float d);
  float forceAppPointDistance() const { return desc_.forceAppPointDistance; }
  void setForceAppPointDistance(float d);
  physics::SuspensionSpring suspensionSpring() const { return desc_.suspensionSpring; }
  void setSuspensionSpring(physics::SuspensionSpring s);
  physics::WheelFrictionCurve forwardFriction() const { return desc_.forwardFriction; }
  void setForwardFriction(physics::WheelFrictionCurve f);
  physics::WheelFrictionCurve sidewaysFriction() const { return desc_.sidewaysFriction; }
  void setSidewaysFriction(physics::WheelFrictionCurve f);

  // Drive.
  float motorTorque() const { return motor_; }
  void setMotorTorque(float nm);
  float brakeTorque() const { return brake_; }
  void setBrakeTorque(float nm);
  float steerAngle() const { return steer_; }
  void setSteerAngle(float degrees);

  /// Rotation speed, revolutions per minute.
  float rpm() const;
  bool isGrounded() const;
  /// The ground contact, if the wheel touches anything, its travel measured against the
  /// body's object as it stands now.
  std::optional<WheelGroundHit> getGroundHit() const;
  /// The same, the travel measured against `root` (the body's object, or an ancestor of this
  /// one) along `up`, which a car reading its four wheels every step holds already.
  std::optional<WheelGroundHit> getGroundHit(const Transform& root, Vector3 up) const;
  /// How far the tyre slips on the ground (x along it, y across it, as in the contact), or
  /// nullopt off the ground: all a skid's sound needs, without the contact's collider looked
  /// up or its travel measured, which every car's sound would otherwise pay each frame.
  std::optional<Vector2> slip() const;
  /// Where to draw the wheel: along the suspension, steered and spun.
  void getWorldPose(Vector3& position, Quaternion& rotation) const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  /// Re-creates the wheel on its body (after the body was rebuilt).
  void rebuild();
  /// Takes the wheel off its body (before the body goes away).
  void release();

 private:
  void pushDesc();
  /// The scene values in the body root's frame, or nullopt without a body.
  std::optional<physics::WheelDesc> bodyDesc() const;
  Rigidbody* body() const;
  /// The contact without its travel, or nullopt.
  std::optional<WheelGroundHit> contact() const;
  /// Fills the hit's travel and extension against `root` along `up`.
  void measureTravel(const Transform& root, Vector3 up, WheelGroundHit& hit) const;
  physics::WheelDesc desc_;
  float motor_ = 0, brake_ = 0, steer_ = 0;
  physics::WheelId id_ = physics::WheelId::None;
  // The top of the travel in the body's own space, carried down from this object only when
  // something between it and the body has moved: step to step only the body moves.
  struct KeptTop {
    const Transform* root = nullptr;
    Vector3 center;
    unsigned long long version = 0;
    Vector3 inRoot;
  };
  mutable KeptTop top_;
};

}  // namespace engine
