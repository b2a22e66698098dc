#include "promo/sdk/IconFetch.h"

#include "engine/net/HttpRequest.h"
#include "promo/sdk/IconCache.h"

std::shared_ptr<IconFetch> IconFetch::start(const std::string& packageId, const std::string& url) {
  auto fetch = std::make_shared<IconFetch>();
  fetch->package_ = packageId;
  // Icon addresses come from a downloaded configuration: they may name web addresses only,
  // never a file of this device.
  if (!iconcache::read(packageId, &fetch->bytes_))
    fetch->request_ = engine::HttpRequest::startRemote(url);
  return fetch;
}

bool IconFetch::isDone() const {
  return !request_ || request_->isDone();
}

bool IconFetch::take(std::string* bytes) {
  if (request_) {
    if (!request_->response().ok) return false;
    bytes_ = request_->response().body;
    iconcache::writeIfAbsent(package_, bytes_);
  }
  if (bytes) *bytes = bytes_;
  return true;
}
