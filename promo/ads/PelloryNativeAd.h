#pragma once

#include "engine/core/Component.h"

/// A native ad inside its own object while it shows.
class PelloryNativeAd : public engine::Component {
  SKYWAY_COMPONENT_DECL(PelloryNativeAd)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in PelloryNativeAd.cpp.
  int sceneIndex = 0;
  void onEnable() override;
  void onDisable() override;
};
