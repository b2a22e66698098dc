/*
 * Carries out GET requests through curl's multi interface; transfers move on only while poll()
 * runs. get() sorts the address first: a local file or a refused address is answered at once into
 * the ready list, while an http or https one becomes a Transfer handed to curl. poll() gathers
 * both kinds, takes each ended transfer out of curl and out of the map, and only then runs the
 * callbacks. HttpSystem drives the shared client from a world's frame and drops its requests when
 * the system is destroyed.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AppSettings.h"

namespace engine {
namespace {

enum class UrlScheme { Http, File, Other };

// "scheme:" at the start of an address (RFC 3986 letters); anything else is a file path.
UrlScheme urlSchemeOf(const std::string& url, std::string* path) {
  // A colon makes a scheme only if what stands before it is made of scheme characters: "a/b:c" is
  // a plain path because of its slash, while "C:x" counts as scheme "c" and ends up as Other.
  std::size_t colon = url.find(':');
  bool hasScheme =
      colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
  for (std::size_t i = 0; hasScheme && i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') hasScheme = false;
  }
  if (!hasScheme) {
    *path = url;
    return url.empty() ? UrlScheme::Other : UrlScheme::File;
  }
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme == "http" || scheme == "https") return UrlScheme::Http;
  if (scheme != "file" || url.compare(colon, 3, "://") != 0) return UrlScheme::Other;
  // file://HOST/PATH with an empty or "localhost" host; %XX escapes are decoded.
  std::string rest = url.substr(colon + 3);
  // Nine characters go, not ten, so the slash that begins the path stays. With any other host the
  // rest does not start with a slash and is refused.
  if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
  if (rest.empty() || rest[0] != '/') return UrlScheme::Other;
  std::string decoded;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // "/a%20b" becomes "/a b"; a cut or malformed escape such as "%2" or "%zz" is kept as it
    // stands. Testing both digits first also keeps std::stoi from throwing.
    if (rest[i] == '%' && i + 2 < rest.size() &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      decoded += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += rest[i];
    }
  }
  *path = decoded;
  return UrlScheme::File;
}

// The host of an address, for the log: the rest of an address may carry tokens.
std::string hostOf(const std::string& url) {
  std::size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  // The host is cut off before the search for '@', so an '@' in the path or query is not taken for
  // the end of a password: "u:p@host:80/x@y" gives "host:80".
  std::size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  std::size_t at = host.rfind('@');  // never the user and password of an address
  return at == std::string::npos ? host : host.substr(at + 1);
}

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Reads a packaged file whole, refusing one above the size limit before reading it.
HttpResponse readLocalFile(const std::string& path, std::size_t limit) {
  HttpResponse r;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    r.error = "file not found: " + path;
    return r;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    r.error = "cannot read " + path + ": " + ec.message();
    return r;
  }
  // A file of exactly the limit is still read, the same rule as in Impl::write().
  if (size > limit) {
    r.error = "file larger than " + std::to_string(limit) + " bytes: " + path;
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  r.body.resize(static_cast<std::size_t>(size));
  if (!in || !in.read(r.body.data(), static_cast<std::streamsize>(size))) {
    r.body.clear();
    r.error = "cannot read " + path;
    return r;
  }
  r.ok = true;
  // A file has no HTTP status; 200 makes it look like a fetched body to a caller that reads the
  // status.
  r.status = 200;
  return r;
}

}  // namespace

// Until poll() takes it out, an uncancelled request sits either in `ready` or in `transfers`,
// never in both.
struct HttpClient::Impl {
  // curl keeps raw pointers to this object (write data, private pointer, error buffer), so it must
  // stay at one address until remove() has run. The map therefore holds it by unique_ptr.
  struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    Done done;
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    bool waitedOut = false;  // a headless poll waited its bound for it once already
    bool ended = false;      // curl reported it done; its answer goes out this poll
    std::string url;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  CURLM* multi = nullptr;
  HttpLimits limits;
  bool limitsFromSettings = false;  // the global client follows the app settings
  bool answerWithinFrame = false;
  std::uint64_t nextId = 1;
  std::uint64_t networkStarted = 0;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
  // Answers known at once (files, refused addresses), handed out by the next poll.
  std::vector<std::pair<std::uint64_t, std::pair<Done, HttpResponse>>> ready;
  // curl reports each end only once, so what waitForAnswers() reads is held here until poll()
  // answers it. The pointers are good only while `transfers` still owns the objects.
  std::vector<std::pair<Transfer*, CURLcode>> ended;

  /// Takes the transfers curl reports as ended, in the order it reports them.
  void collectEnded() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      t->ended = true;
      // The result is copied out now because curl's message does not outlive the removal of its
      // handle.
      ended.emplace_back(t, msg->data.result);
    }
  }

  /// Moves the transfers on until each has ended or the headless bound has passed; those
  /// still running then are not waited for again.
  void waitForAnswers() {
    auto awaited = [&] {
      for (auto& [id, t] : transfers)
        if (!t->ended && !t->waitedOut) return true;
      return false;
    };
    using Clock = std::chrono::steady_clock;
    // One deadline covers all transfers together, not one each. With a bound of 0, ends already
    // reported are still collected once, and the remaining transfers are marked as waited out
    // straight away.
    auto deadline = Clock::now() + std::chrono::milliseconds(limits.headlessWaitMs);
    int running = 0;
    for (collectEnded(); awaited(); collectEnded()) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        for (auto& [id, t] : transfers) {
          if (t->ended || t->waitedOut) continue;
          t->waitedOut = true;
          Log::error("no answer from " + hostOf(t->url) + " within " +
                     std::to_string(limits.headlessWaitMs) +
                     " ms: the run goes on without waiting for it");
        }
        return;
      }
      // Sleeps until a transfer has something to do, for 100 ms or the time left at most: with
      // 1950 of 2000 ms gone, that is 50 ms.
      curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min<long long>(left, 100)), nullptr);
      curl_multi_perform(multi, &running);
    }
  }

  static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // With a limit of 10 and 8 bytes held, a chunk of 2 is taken and one of 3 is refused. The flag
    // is needed because curl itself reports the abort only as a write error.
    if (t->body.size() + n > t->limit) {
      t->tooLarge = true;
      return 0;  // aborts the transfer with a write error
    }
    t->body.append(data, n);
    return n;
  }

  void remove(Transfer& t) {
    // The easy handle must leave the multi handle before it is freed. The map entry stays, so the
    // caller has to erase it.
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  HttpResponse finish(Transfer& t, CURLcode code) {
    HttpResponse r;
    // Reads the easy handle, so it has to run before remove(). The status stays 0 when no response
    // came.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = "response larger than " + std::to_string(limits.maxResponseBytes) + " bytes";
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
      r.error = "more than " + std::to_string(limits.maxRedirects) + " redirects";
    } else if (code != CURLE_OK) {
      r.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(code);
    } else if (r.status < 200 || r.status > 299) {
      r.error = "HTTP status " + std::to_string(r.status);
      // The body of an error answer is passed on although `ok` stays false, so a caller can read
      // what the server said.
      r.body = std::move(t.body);
    } else {
      r.ok = true;
      r.body = std::move(t.body);
    }
    return r;
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  initCurlOnce();
  impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // The easy handles have to go before the multi handle they are attached to.
  cancelAll();
  curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::global() {
  static HttpClient client;
  client.impl_->limitsFromSettings = true;
  return client;
}

std::uint64_t HttpClient::get(const std::string& url, Done done, bool networkOnly) {
  // On the global client this replaces the limits at each request, so values given to setLimits()
  // last there only until the next get().
  if (impl_->limitsFromSettings) applySettings();
  std::uint64_t id = impl_->nextId++;
  const HttpLimits& lim = impl_->limits;
  std::string path;
  UrlScheme scheme = urlSchemeOf(url, &path);
  if (scheme == UrlScheme::File && !networkOnly) {
    // The file is read here, inside get(), and blocks the caller for that time; only the callback
    // waits for poll().
    impl_->ready.push_back({id, {std::move(done), readLocalFile(path, lim.maxResponseBytes)}});
    return id;
  }
  if (scheme != UrlScheme::Http) {
    HttpResponse r;
    r.error = networkOnly ? "address not fetched (only http and https addresses are): " + url
                          : "address not fetched (only http, https and file addresses are): " + url;
    impl_->ready.push_back({id, {std::move(done), std::move(r)}});
    return id;
  }

  auto t = std::make_unique<Impl::Transfer>();
  t->id = id;
  t->done = std::move(done);
  // Copied per transfer, so a later change of the limits does not move the bound of one already
  // running.
  t->limit = lim.maxResponseBytes;
  t->url = url;
  t->easy = curl_easy_init();
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // urlSchemeOf() sees only the first address; this keeps a server's redirect from leading to
  // another scheme.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, lim.maxRedirects);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, lim.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, lim.totalTimeoutMs);
  // Stops a response whose announced size is too large before its body arrives; write() catches
  // those that announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(lim.maxResponseBytes));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_multi_add_handle(impl_->multi, e);
  ++impl_->networkStarted;
  impl_->transfers.emplace(id, std::move(t));
  return id;
}

void HttpClient::poll() {
  std::vector<std::pair<Done, HttpResponse>> finished;
  // Answers known at once go out ahead of the network ones. The list is emptied before any
  // callback runs, so a request started by a callback waits for the next poll.
  for (auto& [id, entry] : impl_->ready) finished.push_back(std::move(entry));
  impl_->ready.clear();

  if (!impl_->transfers.empty()) {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    if (impl_->answerWithinFrame) impl_->waitForAnswers();
    impl_->collectEnded();
    std::vector<std::pair<Impl::Transfer*, CURLcode>> ended;
    ended.swap(impl_->ended);
    for (auto [t, code] : ended) {
      HttpResponse r = impl_->finish(*t, code);
      // The callback is moved out first, since erasing the map entry below destroys the Transfer
      // that holds it.
      Done done = std::move(t->done);
      impl_->remove(*t);
      impl_->transfers.erase(t->id);
      finished.emplace_back(std::move(done), std::move(r));
    }
  }
  // Callbacks run last: they may start or cancel requests of their own.
  for (auto& [done, response] : finished)
    if (done) done(response);
}

void HttpClient::cancel(std::uint64_t id) {
  // The id may be in either list; one found in neither is ignored.
  auto& ready = impl_->ready;
  ready.erase(std::remove_if(ready.begin(), ready.end(), [id](auto& e) { return e.first == id; }),
              ready.end());
  auto it = impl_->transfers.find(id);
  if (it == impl_->transfers.end()) return;
  impl_->remove(*it->second);
  impl_->transfers.erase(it);
}

void HttpClient::cancelAll() {
  impl_->ready.clear();
  // Handles are released in the loop and the entries erased together afterwards, so the map does
  // not change while it is walked.
  for (auto& [id, t] : impl_->transfers) impl_->remove(*t);
  impl_->transfers.clear();
}

std::size_t HttpClient::pending() const {
  // A request whose callback is running is no longer counted, as poll() has already taken it out
  // of both lists.
  return impl_->ready.size() + impl_->transfers.size();
}

std::uint64_t HttpClient::networkRequestsStarted() const {
  return impl_->networkStarted;
}

void HttpClient::setAnswerWithinFrame(bool on) {
  impl_->answerWithinFrame = on;
}

void HttpClient::setLimits(const HttpLimits& limits) {
  impl_->limits = limits;
}

const HttpLimits& HttpClient::limits() const {
  return impl_->limits;
}

void HttpClient::applySettings() {
  // A zero or negative bound would mean "no bound" to curl: such values are raised to the
  // smallest sane one instead.
  auto atLeast = [](long long v, long long low) { return static_cast<long>(std::max(v, low)); };
  HttpLimits l;
  l.connectTimeoutMs = atLeast(AppSettings::integer("httpConnectTimeoutMs"), 1);
  l.totalTimeoutMs = atLeast(AppSettings::integer("httpTotalTimeoutMs"), 1);
  l.maxResponseBytes =
      static_cast<std::size_t>(atLeast(AppSettings::integer("httpMaxResponseBytes"), 1));
  // Zero is allowed here and makes curl refuse the first redirect; a setting of -1, which curl
  // reads as unlimited, is raised to 0.
  l.maxRedirects = atLeast(AppSettings::integer("httpMaxRedirects"), 0);
  l.headlessWaitMs = atLeast(AppSettings::integer("httpHeadlessWaitMs"), 0);
  impl_->limits = l;
}

// The world is used again in the destructor, so it must outlive this object.
HttpSystem::HttpSystem(World& world) : world_(world) {
  world_.addSystem(this);
}

HttpSystem::~HttpSystem() {
  world_.removeSystem(this);
  // Nothing may answer into a world that is going away.
  HttpClient::global().cancelAll();
}

void HttpSystem::beginFrame(double) {
  // The frame time is not needed: curl measures its timeouts by real time.
  HttpClient::global().poll();
}

}  // namespace engine
