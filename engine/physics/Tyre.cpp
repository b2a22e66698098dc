#include "engine/physics/Tyre.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::physics {

namespace {

float smoothstep01(float t) {
  t = mathf::clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

float signOf(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// The curve's force for a slip, but never more than the force that would cancel the slip within
// this step (more would overshoot and make the tyre chatter at 50 Hz), and blended towards a
// static hold at walking pace.
float limitedForce(const WheelFrictionCurve& curve, float slip, float load, float stopForce,
                   float hold) {
  float magnitude = std::min(curve.evaluate(std::fabs(slip)) * load, std::fabs(stopForce));
  float holding = std::min(std::fabs(stopForce), curve.peak() * load);
  return signOf(stopForce) * mathf::lerp(magnitude, holding, hold);
}

}  // namespace

float WheelFrictionCurve::evaluate(float slip) const {
  slip = std::fabs(slip);
  float value;
  if (extremumSlip <= 0) {
    value = extremumValue;
  } else if (slip < extremumSlip) {
    // Quadratic rise that is flat at the extremum, so the peak has no kink.
    float t = slip / extremumSlip;
    value = extremumValue * t * (2.0f - t);
  } else if (slip < asymptoteSlip) {
    float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
    value = mathf::lerpUnclamped(extremumValue, asymptoteValue, smoothstep01(t));
  } else {
    value = asymptoteValue;
  }
  return value * stiffness;
}

float WheelFrictionCurve::peak() const {
  return std::max(extremumValue, asymptoteValue) * stiffness;
}

namespace tyre {

float wheelInertia(float mass, float radius) {
  return std::max(0.5f * mass * radius * radius, 1e-4f);
}

float suspensionForce(const SuspensionSpring& s, float suspensionDistance, float extension,
                      float compressionVelocity) {
  float rest = mathf::clamp01(s.targetPosition) * suspensionDistance;
  float force = s.spring * (rest - extension) + s.damper * compressionVelocity;
  return std::max(force, 0.0f);
}

Output solve(const Input& in) {
  Output out;
  float dt = in.dt;
  float inertia = std::max(in.inertia, 1e-4f);

  // Spin: the motor first, then the brake, which slows the wheel but never turns it backwards.
  float w = in.angularVelocity + in.motorTorque / inertia * dt;
  float brakeStep = std::max(in.brakeTorque, 0.0f) / inertia * dt;
  bool locked = brakeStep > 0 && std::fabs(w) <= brakeStep;
  w = locked ? 0.0f : w - signOf(w) * brakeStep;

  float denominator = std::max(std::fabs(in.forwardSpeed), kMinSlipSpeed);
  float groundSpeed = std::sqrt(in.forwardSpeed * in.forwardSpeed +
                                in.sidewaysSpeed * in.sidewaysSpeed);
  float hold = 1.0f - mathf::clamp01(groundSpeed / kHoldSpeed);

  // Forward: the slip the step would end with if nothing acted, and the force that removes it.
  // A locked wheel doesn't give way, so only the body's mass resists.
  float slipSpeed = w * in.radius - (in.forwardSpeed + in.forwardGravity * dt);
  float compliance =
      dt * (1.0f / std::max(in.forwardMass, 1e-3f) + (locked ? 0.0f : in.radius * in.radius / inertia));
  float forwardStop = slipSpeed / compliance;
  out.forwardSlip = (w * in.radius - in.forwardSpeed) / denominator;
  float fx = limitedForce(*in.forwardFriction, slipSpeed / denominator, in.load, forwardStop, hold);

  float lateral = in.sidewaysSpeed + in.sidewaysGravity * dt;
  float sidewaysStop = -lateral * std::max(in.sidewaysMass, 1e-3f) / dt;
  out.sidewaysSlip = in.sidewaysSpeed / denominator;
  float fy = limitedForce(*in.sidewaysFriction, lateral / denominator, in.load, sidewaysStop, hold);

  // Friction ellipse: braking or spinning up costs cornering grip and the other way round.
  float maxX = in.forwardFriction->peak() * in.load;
  float maxY = in.sidewaysFriction->peak() * in.load;
  if (maxX > 0 && maxY > 0) {
    float e = (fx / maxX) * (fx / maxX) + (fy / maxY) * (fy / maxY);
    if (e > 1.0f) {
      float s = 1.0f / std::sqrt(e);
      fx *= s;
      fy *= s;
    }
  } else {
    fx = fy = 0;
  }

  // The road pushes back on the tyre. A locked wheel stays locked while the brake can hold the
  // reaction; otherwise it is spun up by it.
  float reaction = fx * in.radius;
  if (locked && std::fabs(reaction) <= std::max(in.brakeTorque, 0.0f)) {
    w = 0;
  } else {
    w -= reaction / inertia * dt;
  }

  out.forwardForce = fx;
  out.sidewaysForce = fy;
  out.angularVelocity = w;
  return out;
}

float spinInAir(float angularVelocity, float motorTorque, float brakeTorque, float inertia,
                float dt) {
  inertia = std::max(inertia, 1e-4f);
  float w = angularVelocity + motorTorque / inertia * dt;
  return mathf::moveTowards(w, 0.0f, std::max(brakeTorque, 0.0f) / inertia * dt);
}

}  // namespace tyre
}  // namespace engine::physics
