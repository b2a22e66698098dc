#include "engine/net/HttpRequest.h"

namespace engine {

std::shared_ptr<HttpRequest> HttpRequest::start(const std::string& url) {
  std::shared_ptr<HttpRequest> request(new HttpRequest());
  request->url_ = url;
  std::weak_ptr<HttpRequest> weak = request;
  request->id_ = HttpClient::global().get(url, [weak](const HttpResponse& r) {
    if (auto self = weak.lock()) {
      self->response_ = r;
      self->done_ = true;
    }
  });
  return request;
}

HttpRequest::~HttpRequest() {
  if (!done_) HttpClient::global().cancel(id_);
}

}  // namespace engine
