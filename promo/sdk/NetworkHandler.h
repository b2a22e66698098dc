#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {
class HttpRequest;
}

namespace PelloryAdSdk {

class PelloryNetworkHandlerDelegate;

/// One plain GET of a configuration address, reported to its delegate. A handler serves
/// one request; it is shared so that its waiting routine keeps it alive.
class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
 public:
  static std::shared_ptr<NetworkHandler> create(PelloryNetworkHandlerDelegate* delegate);

  std::string url;
  /// Written through Package(); never used.
  std::string package;
  PelloryNetworkHandlerDelegate* networkDelegate = nullptr;

  /// `url` = the global address for a global configuration, the account address for an
  /// account one; other kinds leave it unchanged.
  void seturl();
  /// The write-only property: sends the request when the network is reachable (the value
  /// written is ignored).
  void Package(const std::string& value);
  void SendRequest();
  /// Waits for the request on the delegate, then reports exactly one outcome.
  static engine::Routine WaitForRequest(std::shared_ptr<NetworkHandler> self,
                                        std::shared_ptr<engine::HttpRequest> request);
  /// Waits a frame at a time until the operation is done; nothing in the app uses it.
  static engine::Routine UntilDone(std::shared_ptr<engine::HttpRequest> op);

 private:
  NetworkHandler() = default;
};

}  // namespace PelloryAdSdk
