#pragma once

#include "engine/core/Component.h"

/// On the privacy panel: no banner over the text; the banner again once it closes.
class PrivacyPolicyAd : public engine::Component {
  SKYWAY_COMPONENT_DECL(PrivacyPolicyAd)

 public:
  int sceneIndex = 0;
  void onEnable() override;
  void onDisable() override;
};
