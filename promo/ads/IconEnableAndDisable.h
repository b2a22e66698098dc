#pragma once

#include "engine/core/Component.h"

/// Hides another object (an icon) while its own object shows.
class IconEnableAndDisable : public engine::Component {
  SKYWAY_COMPONENT_DECL(IconEnableAndDisable)

 public:
  /// The object hidden while this one shows.
  engine::Ref<engine::GameObject> icon;
  void onEnable() override;
  void onDisable() override;
};
