#pragma once

#include "engine/core/Component.h"

/// The spikes fail on the player's car: a "Sspikes" collider entering sets off the blast,
/// knocks the car back and up, stops and hides the spikes, hides the driving controls,
/// shows the fail message and mutes the game; after 5 seconds of game time the fail panel
/// shows and the game is all but stopped.
class Pplayer : public engine::Component {
  SKYWAY_COMPONENT_DECL(Pplayer)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Pplayer.cpp.
  engine::Ref<engine::GameObject> FailPanel;
  engine::Ref<engine::GameObject> FailText;
  engine::Ref<engine::GameObject> rcpanel;
  engine::Ref<engine::GameObject> SSpikes;
  engine::Ref<engine::GameObject> blastobj;

  void onTriggerEnter(engine::Collider& other) override;

  /// Shows the fail panel and slows the game to a near stop after 5 seconds of game time.
  engine::Routine levelFail();

 private:
  void knockBack();
  void stopSpikes(engine::GameObject& touched);
};
