#pragma once

#include "engine/core/Component.h"

/// Hides another object (an icon) while its own object shows.
class IconEnableAndDisable : public engine::Component {
  SKYWAY_COMPONENT_DECL(IconEnableAndDisable)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // IconEnableAndDisable.cpp.
  engine::Ref<engine::GameObject> icon;
  void onEnable() override;
  void onDisable() override;
};
