#pragma once

#include "engine/core/Component.h"

/// A panel around a native ad whose close button comes only after 5 s of game time.
class NativePanel : public engine::Component {
  SKYWAY_COMPONENT_DECL(NativePanel)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in NativePanel.cpp.
  engine::Ref<engine::GameObject> Cross;
  void onEnable() override;
  void onDisable() override;
  engine::Routine showCross();
};
