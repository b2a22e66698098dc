#pragma once

#include <memory>
#include <string>

namespace engine {
class HttpRequest;
}

/// One promoted app's icon made ready: the cached picture when there is one, else a
/// download of its address, kept in the icon cache once it has come. A routine starts it,
/// waits for it with engine::waitFor() unless it is done at once (a cached icon is), then
/// takes its outcome.
class IconFetch {
 public:
  static std::shared_ptr<IconFetch> start(const std::string& packageId, const std::string& url);

  bool isDone() const;
  /// The icon came from the cache, without a download.
  bool fromCache() const { return !request_; }
  /// Once done: the icon's bytes, written to the cache first when they were downloaded;
  /// false when the download failed.
  bool take(std::string* bytes);

 private:
  std::string package_;
  std::string bytes_;
  std::shared_ptr<engine::HttpRequest> request_;
};
