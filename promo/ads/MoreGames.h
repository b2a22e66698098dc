#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ui/Button.h"

/// A button that opens the ad package's more-apps link (the developer's store page).
class MoreGames : public engine::Component {
  SKYWAY_COMPONENT_DECL(MoreGames)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in MoreGames.cpp.
  engine::Ref<engine::Button> MoreAppsButton;

  void start() override;
};
