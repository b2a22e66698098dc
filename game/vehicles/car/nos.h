#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

/// The nitro pickup on the tracks: a sprite with a trigger volume. The player's car that
/// drives through it is kicked forward along the pickup's facing, and the main camera's view
/// widens toward the pickup's `Max` until it gets there, then snaps back to 60 degrees.
class nos : public engine::Component {
  SKYWAY_COMPONENT_DECL(nos)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in nos.cpp.
  int Max = 0;
  int Min = 0;
  static bool NOS;
  static bool NOSBACK;

  /// Strength of the kick: the car gains kKick x step x step m/s along the pickup's facing
  /// (12 m/s with the 0.02 s fixed step).
  static constexpr float kKick = 30000;
  /// Field of view the main camera goes back to after a boost, degrees.
  static constexpr float kRestingView = 60;

  /// This pickup's widening factor, 0.01 at first; grows while a boost lasts, never reset.
  float widening() const { return t; }

  /// Stops drawing the pickup; its trigger stays, so driving through it again kicks again.
  void NOSDESTROY();

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void endBoost(engine::Camera& view);

  float t = 0.01f;
  /// The boost's starting view has been logged (once per boost).
  bool announced_ = false;
  /// The pickup whose limit and factor the boost under way follows.
  static engine::Ref<nos> widener_;
  /// The car last named in the log as crossing a pickup of this scene. Every rival that
  /// runs through every pickup would otherwise name itself again on each crossing; the
  /// line is written when the crossing car changes (and first in each scene).
  static std::string lastCandidate_;
  /// A crossing has been logged in this scene; a scene load lowers it.
  static bool candidateLogged_;
};
