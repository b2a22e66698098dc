#include "promo/sdk/NetworkHandler.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "promo/sdk/PelloryNetworkHandlerDelegate.h"
#include "promo/sdk/UtilsSdk.h"

namespace PelloryAdSdk {

std::shared_ptr<NetworkHandler> NetworkHandler::create(PelloryNetworkHandlerDelegate* delegate) {
  std::shared_ptr<NetworkHandler> handler(new NetworkHandler());
  handler->networkDelegate = delegate;
  return handler;
}

void NetworkHandler::seturl() {
  if (!networkDelegate) return;
  if (std::optional<std::string> next = networkDelegate->nextConfigUrl()) url = *next;
}

void NetworkHandler::Package(const std::string& value) {
  (void)value;
  if (UtilsSdk::isInternetConnected())
    SendRequest();
  else
    engine::Log::info("Internet Not Available...");
}

void NetworkHandler::SendRequest() {
  if (!networkDelegate) return;  // a handler serves one request
  request_ = engine::HttpRequest::startRemote(url);
  UtilsSdk::Log("URL is: " + url);
  self_ = shared_from_this();
  networkDelegate->startRoutine(WaitForRequest());
}

engine::Routine NetworkHandler::WaitForRequest() {
  // The routine owns the handler and its request from here on: if it is stopped with its
  // delegate, both go, and the request with them.
  std::shared_ptr<NetworkHandler> keep = std::move(self_);
  std::shared_ptr<engine::HttpRequest> request = std::move(request_);
  co_await engine::waitFor(request);
  report(request->response());
}

void NetworkHandler::report(const engine::HttpResponse& r) {
  PelloryNetworkHandlerDelegate* delegate = networkDelegate;
  networkDelegate = nullptr;  // a handler serves one request
  if (!r.ok) {
    UtilsSdk::Log("WWW Error: " + r.error);
    delegate->NetworkCallFailure(r.error);
  } else if (r.body.find("site-info") != std::string::npos) {
    // A hosting provider's placeholder page, not a configuration.
    UtilsSdk::Log("URL is: " + url);
    delegate->NetworkCallFailure("No Ad File Found");
  } else {
    UtilsSdk::Log("WWW Ok!: " + r.body);
    delegate->NetworkCallSuccess(r.body);
  }
}

engine::Routine NetworkHandler::UntilDone() {
  std::shared_ptr<engine::HttpRequest> op = std::move(request_);
  while (op && !op->isDone()) co_await engine::nextFrame();
}

}  // namespace PelloryAdSdk
