#pragma once

#include "engine/core/Component.h"

/// Keeps its root object through later scene loads (the SDK's icon pre-loader and push
/// handler outlive the first screen). Should the first screen be loaded again, the copy
/// it brings steps aside for the one already kept.
class KeepAcrossLoads : public engine::Component {
  SKYWAY_COMPONENT_DECL(KeepAcrossLoads)

 public:
  void awake() override;
};
