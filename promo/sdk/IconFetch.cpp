#include "promo/sdk/IconFetch.h"

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "promo/sdk/IconCache.h"

std::shared_ptr<IconFetch> IconFetch::start(const std::string& packageId, const std::string& url) {
  auto fetch = std::make_shared<IconFetch>();
  fetch->package_ = packageId;
  std::string why;
  if (iconcache::read(packageId, &fetch->bytes_) && !iconcache::acceptable(fetch->bytes_, &why)) {
    // Kept by an older version that took any answer: fetched again, and kept only if good.
    engine::Log::error("cached icon of " + iconcache::safeName(packageId) + " dropped: " + why);
    iconcache::remove(packageId);
    fetch->bytes_.clear();
  } else if (!fetch->bytes_.empty()) {
    return fetch;
  }
  // Icon addresses come from a downloaded configuration: they may name web addresses only,
  // never a file of this device.
  fetch->request_ = engine::HttpRequest::startRemote(url);
  return fetch;
}

bool IconFetch::isDone() const {
  return !request_ || request_->isDone();
}

bool IconFetch::take(std::string* bytes) {
  if (request_) {
    if (!request_->response().ok) return false;
    std::string why;
    // Whatever a backend serves as an icon reaches the disk only as a picture worth showing.
    if (!iconcache::acceptable(request_->response().body, &why)) {
      engine::Log::error("icon of " + iconcache::safeName(package_) + " refused: " + why);
      return false;
    }
    bytes_ = request_->response().body;
    iconcache::writeIfAbsent(package_, bytes_);
  }
  if (bytes) *bytes = bytes_;
  return true;
}
