#pragma once

#include "engine/core/Component.h"

/// The gameplay controller of "Stunt_GamePlay". For now it only carries the process-wide
/// flags that the menu reads; the level set-up, controls and showroom build on it.
class GamePlayHandler : public engine::Component {
  SKYWAY_COMPONENT_DECL(GamePlayHandler)

 public:
  /// True after the "next" control, false after "home" and at process start.
  static bool isnextClick;
  /// The settings drawer is open.
  static bool tfunction;
};
