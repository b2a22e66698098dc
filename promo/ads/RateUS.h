#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ui/Button.h"

/// A button that opens the ad package's rate-us link (this app's store page).
class RateUS : public engine::Component {
  SKYWAY_COMPONENT_DECL(RateUS)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in RateUS.cpp.
  engine::Ref<engine::Button> RateUSButton;

  void start() override;
};
