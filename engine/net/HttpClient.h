#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"

namespace engine {

/// The outcome of one GET. `ok` is true only for a complete body with a 2xx status (or a
/// packaged file that could be read whole); `error` then stays empty.
struct HttpResponse {
  bool ok = false;
  long status = 0;
  std::string body;
  std::string error;
};

/// Bounds every request is held to. A response that crosses one fails with a clear error
/// instead of hanging the frame or filling memory.
struct HttpLimits {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  std::size_t maxResponseBytes = 8u * 1024u * 1024u;
  long maxRedirects = 5;
  /// How long a poll that answers within its frame waits, at most; a transfer still running
  /// then is no longer waited for and answers on a later frame.
  long headlessWaitMs = 2000;
};

/// Asynchronous GET requests, polled once per frame on the main thread.
///
/// Accepted addresses: http:// and https:// (TLS peer and host always verified),
/// file:// and plain file paths (the packaged data). Every other scheme is refused. The
/// completion callback always runs from poll(), never from inside get(), so a caller may
/// start a request and set up its own state afterwards.
class HttpClient {
 public:
  using Done = std::function<void(const HttpResponse&)>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// The game's one client; its limits follow the app settings at every request.
  static HttpClient& global();

  /// Starts a GET and returns its id (never 0). With `networkOnly`, only http and https
  /// addresses are fetched: for addresses that arrive over the network, which must not
  /// make the game read its own files.
  std::uint64_t get(const std::string& url, Done done, bool networkOnly = false);
  /// Moves transfers on and runs the callbacks of those that ended.
  void poll();
  /// Drops a request; its callback never runs.
  void cancel(std::uint64_t id);
  void cancelAll();

  /// Requests started and not yet reported.
  std::size_t pending() const;
  /// Network (http/https) requests started since the client was made; tests read it.
  std::uint64_t networkRequestsStarted() const;

  /// With this on, poll() waits for every transfer in flight to end before it returns: a
  /// scripted headless run, whose game time moves only by its commands, then sees each
  /// answer on the frame after its request, every run alike. The wait is bounded by the
  /// limits' headlessWaitMs: a slow backend costs one frame that long, said in the log, and
  /// its answer then comes whenever it comes.
  void setAnswerWithinFrame(bool on);

  void setLimits(const HttpLimits& limits);
  const HttpLimits& limits() const;
  /// Reads the limits from the app settings (missing keys keep the defaults).
  void applySettings();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class World;

/// Joins the global client to a world's frame for its lifetime: polls it at the start of
/// every frame.
class HttpSystem : public WorldSystem {
 public:
  explicit HttpSystem(World& world);
  ~HttpSystem() override;
  void beginFrame(double realSeconds) override;

 private:
  World& world_;
};

}  // namespace engine
