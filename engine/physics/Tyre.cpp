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

float signOf(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// How much of a slip speed a tyre leaves at the end of the step, solved implicitly: the tyre's
// response time (well under a millisecond) is far shorter than the 0.02 s step, so pushing with
// the force of the slip we started with would overshoot and chatter. With `start` the slip speed
// the step would end with if the tyre did nothing and `compliance` the slip speed a newton of
// tyre force removes, the answer u solves u + compliance * load * curve(u / scale) = start.
float residualSlip(const WheelFrictionCurve& curve, float start, float compliance, float load,
                   float scale) {
  float k = compliance * load * curve.stiffness;
  if (start <= 0 || k <= 0) return start;
  auto excess = [&](float u) { return u + compliance * load * curve.evaluate(u / scale) - start; };
  float peakSlip = curve.extremumSlip * scale;
  if (peakSlip > 0 && excess(std::min(peakSlip, start)) >= 0) {
    // Rising part, value = e t (2 - t) with t = u / peakSlip: a quadratic in t.
    float ke = k * curve.extremumValue;
    if (ke <= 0) return start;
    float b = peakSlip + 2 * ke;
    float t = (b - std::sqrt(std::max(b * b - 4 * ke * start, 0.0f))) / (2 * ke);
    return t * peakSlip;
  }
  float flatSlip = std::max(curve.asymptoteSlip * scale, peakSlip);
  float flat = start - k * curve.asymptoteValue;
  if (flat >= flatSlip) return flat;
  // The short stretch between the peak and the asymptote: bisect.
  float lo = std::max(peakSlip, 0.0f), hi = std::min(start, flatSlip);
  for (int i = 0; i < 12; ++i) {
    float mid = 0.5f * (lo + hi);
    (excess(mid) < 0 ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

// Force along one tyre axis that reduces the slip `start`, and the slip left after it. At walking
// pace it blends into a static hold (cancel all of it, up to peak grip) so a braked car doesn't
// creep.
float axisForce(const WheelFrictionCurve& curve, float start, float compliance, float load,
                float scale, float hold, float& leftSlip) {
  float a = std::fabs(start);
  float u = residualSlip(curve, a, compliance, load, scale);
  float sliding = (a - u) / compliance;
  float holding = std::min(a / compliance, curve.peak() * load);
  leftSlip = signOf(start) * mathf::lerp(u, std::max(a - holding * compliance, 0.0f), hold);
  return signOf(start) * mathf::lerp(sliding, holding, hold);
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
  float groundSpeed = std::hypot(in.forwardSpeed, in.sidewaysSpeed);
  float hold = mathf::clamp01(2.0f - 2.0f * groundSpeed / kHoldSpeed);
  float forwardMass = std::max(in.forwardMass, 1e-3f);
  float sidewaysMass = std::max(in.sidewaysMass, 1e-3f);
  float bodyMass = in.bodyMass > 0 ? in.bodyMass : forwardMass;

  // Forward: the slip speed the step would end with if the tyre did nothing. Gravity is weighed
  // with the body's own share of mass, so a parked car's hold cancels exactly its pull. A locked
  // wheel doesn't give way, so only the body's mass resists the tyre.
  float forwardStart =
      w * in.radius - in.forwardSpeed - in.forwardGravity * dt * bodyMass / forwardMass;
  float compliance = dt * (1.0f / forwardMass + (locked ? 0.0f : in.radius * in.radius / inertia));
  float forwardLeft = 0;
  float fx = axisForce(*in.forwardFriction, forwardStart, compliance, in.load, denominator, hold,
                       forwardLeft);
  out.forwardSlip = forwardLeft / denominator;

  float sidewaysStart = in.sidewaysSpeed + in.sidewaysGravity * dt * bodyMass / sidewaysMass;
  float sidewaysLeft = 0;
  float fy = -axisForce(*in.sidewaysFriction, sidewaysStart, dt / sidewaysMass, in.load,
                        denominator, hold, sidewaysLeft);
  out.sidewaysSlip = sidewaysLeft / denominator;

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
