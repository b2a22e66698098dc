#pragma once

#include "engine/core/Component.h"

/// On the privacy panel: no banner over the text; the banner again once it closes.
class PrivacyPolicyAd : public engine::Component {
  SKYWAY_COMPONENT_DECL(PrivacyPolicyAd)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in PrivacyPolicyAd.cpp.
  int sceneIndex = 0;
  void onEnable() override;
  void onDisable() override;
};
