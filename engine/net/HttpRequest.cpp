/*
 * Turns the global client's callback GET into a shared handle whose done flag and response a
 * routine can poll.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

std::shared_ptr<HttpRequest> HttpRequest::start(const std::string& url) {
  return begin(url, false);
}

std::shared_ptr<HttpRequest> HttpRequest::startRemote(const std::string& url) {
  return begin(url, true);
}

std::shared_ptr<HttpRequest> HttpRequest::begin(const std::string& url, bool networkOnly) {
  std::shared_ptr<HttpRequest> request(new HttpRequest());
  request->url_ = url;
  // The client's callback holds only a weak handle: a shared one would keep the request alive
  // until its answer.
  std::weak_ptr<HttpRequest> weak = request;
  request->id_ = HttpClient::global().get(
      url,
      [weak](const HttpResponse& r) {
        if (auto self = weak.lock()) {
          self->response_ = r;
          self->done_ = true;
        }
      },
      networkOnly);
  return request;
}

HttpRequest::~HttpRequest() {
  if (!done_) HttpClient::global().cancel(id_);
}

}  // namespace engine
