#pragma once

#include "engine/core/Component.h"

/// Hides another object (an icon) while its own object shows.
class IconEnableAndDisable : public engine::Component {
  SKYWAY_COMPONENT_DECL(IconEnableAndDisable)

 public:
  engine::Ref<engine::GameObject> icon;
  void onEnable() override;
  void onDisable() override;
};
