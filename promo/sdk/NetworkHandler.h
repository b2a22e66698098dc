#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {
class HttpRequest;
struct HttpResponse;
}  // namespace engine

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
  /// Waits on the delegate for the request just sent, then reports exactly one outcome.
  engine::Routine WaitForRequest();
  /// Waits a frame at a time until the request just sent is done; nothing in the app
  /// uses it.
  engine::Routine UntilDone();

 private:
  NetworkHandler() = default;
  void report(const engine::HttpResponse& response);
  // Handed from SendRequest to the waiting routine, which takes them over.
  std::shared_ptr<engine::HttpRequest> request_;
  std::shared_ptr<NetworkHandler> self_;
};

}  // namespace PelloryAdSdk
