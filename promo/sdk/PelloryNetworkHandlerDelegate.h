#pragma once

#include <optional>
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
  /// The address of the configuration the delegate wants next (the global or the account
  /// one), when it wants one of those; the handler asks through here so that it needs to
  /// know nothing of the SDK above it.
  virtual std::optional<std::string> nextConfigUrl() const { return std::nullopt; }
};

}  // namespace PelloryAdSdk
