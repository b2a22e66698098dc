#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine {

/// One GET on the global client that a routine can wait for:
///
///   auto request = HttpRequest::start(url);
///   co_await waitFor(request);
///   if (request->response().ok) ...
///
/// Dropping the last handle cancels a request still in flight, so a routine stopped with
/// its object never gets an answer into freed state.
class HttpRequest {
 public:
  static std::shared_ptr<HttpRequest> start(const std::string& url);
  /// Like start() for an address that came over the network: http and https only.
  static std::shared_ptr<HttpRequest> startRemote(const std::string& url);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool isDone() const { return done_; }
  const HttpResponse& response() const { return response_; }
  const std::string& url() const { return url_; }

 private:
  HttpRequest() = default;
  static std::shared_ptr<HttpRequest> begin(const std::string& url, bool networkOnly);
  std::string url_;
  std::uint64_t id_ = 0;
  bool done_ = false;
  HttpResponse response_;
};

}  // namespace engine
