#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/outcomes/GhostTrace.h"

class FinishClock;

/// The ghost of the player's best run of the level: records the player's car while the
/// drive's clock runs, keeps the drive in the data folder when it finishes faster than the
/// kept one, and on the next drive of the level shows the kept one as a see-through copy of
/// the chosen car, on the same clock from the start signal until its own finish. It only
/// reads the drive: the ghost has no collider and no body, and nothing random is drawn.
class GhostRun : public engine::Component {
  SKYWAY_COMPONENT_DECL(GhostRun)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in GhostRun.cpp.
  engine::Ref<FinishClock> clock;
  engine::Ref<engine::GameObject> ghost;
  engine::Ref<engine::GameObject> car;
  float alpha = 0.35f;
  float keptSeconds = 0;
  bool recorded = false;

  void start() override;
  void lateUpdate() override;

  /// Whether a kept ghost of this level (of this version of it) races this drive.
  bool showing() const { return kept_.has_value(); }

 private:
  engine::GameObject* playerCar() const;
  void record(engine::GameObject& driven, const FinishClock& drive);
  void keep(GhostTrace trace);
  void show(const engine::GameObject* driven, const FinishClock* drive);
  /// Gives the ghost the chosen car's look: its body's meshes, see-through, and its wheels
  /// where they hang at the start.
  void dress(const engine::GameObject& driven);

  int mode_ = 0;
  int level_ = 0;
  std::string digest_;
  std::optional<GhostTrace> kept_;
  bool dressed_ = false;
  bool ended_ = false;
  GhostRecorder recorder_;
};
