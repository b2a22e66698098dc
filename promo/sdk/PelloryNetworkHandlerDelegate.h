#pragma once

#include <string>

#include "engine/core/Component.h"

namespace PelloryAdSdk {

/// Receives the outcome of a NetworkHandler's request; the handler's waiting routine runs
/// on this component, so it ends with the component.
class PelloryNetworkHandlerDelegate : public engine::Component {
  SKYWAY_COMPONENT_DECL(PelloryNetworkHandlerDelegate)

 public:
  virtual void NetworkCallFailure(const std::string& errorMsg) = 0;
  virtual void NetworkCallSuccess(const std::string& data) = 0;
};

}  // namespace PelloryAdSdk
