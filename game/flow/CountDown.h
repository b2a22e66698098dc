#pragma once

#include "engine/core/Component.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/ui/Text.h"

/// The start panel: a count falling 0.7 per second of game time, then "GO", then the panel,
/// its text and its sound go away, the time scale is set back to 1 and the component stops.
class CountDown : public engine::Component {
  SKYWAY_COMPONENT_DECL(CountDown)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in CountDown.cpp.
  float timeLeft = 300;
  engine::Ref<engine::AudioSource> audio;
  engine::Ref<engine::GameObject> StartingPanel;
  engine::Ref<engine::Text> text;

  void start() override;
  void update() override;
  /// Ends the countdown; called by name one second after "GO" shows.
  void Timer();
};
