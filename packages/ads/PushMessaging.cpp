/*
 * Collects push messages from inbox files and from direct calls, and hands them to subscribers
 * from poll, which the world system runs each frame. A listed file passes a type check, a bounded
 * read and the parser before it joins the queue; a file that fails is moved to the rejected
 * folder. Status requests, subscriptions and direct messages are only stored when made, and the
 * next poll acts on them. All of this is shared state in one global object without locks, so calls
 * must not overlap across threads.
 */
#include "packages/ads/PushMessaging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"

namespace fs = std::filesystem;

namespace engine::ads {
namespace {

std::string freshToken() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string token;
  for (int i = 0; i < 64; ++i) token += "0123456789abcdef"[digit(device)];
  return token;
}

}  // namespace

PushMessaging& PushMessaging::global() {
  static PushMessaging package;
  return package;
}

void PushMessaging::checkAndFixDependencies(StatusHandler done) {
  statusWaiting_.push_back(std::move(done));
}

std::uint64_t PushMessaging::subscribe(TokenHandler onToken, MessageHandler onMessage) {
  // The counter is raised before use, so ids start at 1. reset leaves it running, so an id from
  // before a reset cannot match a later subscriber.
  subscribers_[++lastId_] = {std::move(onToken), std::move(onMessage), false};
  return lastId_;
}

void PushMessaging::unsubscribe(std::uint64_t id) {
  subscribers_.erase(id);
}

bool PushMessaging::parse(const std::string& json, PushMessage* out, std::string* why) {
  // Ordered, so that the data values come out in the sender's order.
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(json, nullptr, false);
  // Exceptions are switched off in the parse call, so malformed text arrives here as a discarded
  // value.
  if (doc.is_discarded() || !doc.is_object()) {
    *why = "not a JSON object";
    return false;
  }
  // Filled locally and moved out only at the end, so a failure halfway leaves the caller's message
  // untouched.
  PushMessage m;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    if (key == "from") {
      // The comma stores the reason first and then yields false as the result.
      if (!it->is_string()) return *why = "\"from\" must be a text", false;
      m.from = it->get<std::string>();
    } else if (key == "data") {
      if (!it->is_object()) return *why = "\"data\" must be an object of texts", false;
      for (auto d = it->begin(); d != it->end(); ++d) {
        if (!d->is_string()) return *why = "data value \"" + d.key() + "\" is not a text", false;
        m.data.emplace_back(d.key(), d->get<std::string>());
      }
    } else if (key == "opened") {
      if (!it->is_boolean()) return *why = "\"opened\" must be true or false", false;
      m.notificationOpened = it->get<bool>();
    } else {
      *why = "unknown key \"" + key + "\"";
      return false;
    }
  }
  // Only the sender is required: {"from": "a"} passes with no data and opened false.
  if (!doc.contains("from")) return *why = "missing \"from\"", false;
  *out = std::move(m);
  return true;
}

void PushMessaging::deliver(PushMessage message) {
  queued_.push_back(std::move(message));
}

fs::path PushMessaging::inboxFolder() {
  const fs::path& data = Application::persistentDataPath();
  return data.empty() ? fs::path() : data / "inbox";
}

fs::path PushMessaging::rejectedFolder() {
  const fs::path& data = Application::persistentDataPath();
  return data.empty() ? fs::path() : data / "inbox-rejected";
}

bool PushMessaging::inboxChanged(const fs::path& inbox) {
  std::error_code ec;
  fs::file_time_type stamp = fs::last_write_time(inbox, ec);
  auto now = std::chrono::steady_clock::now();
  // Skips the listing only if the stamp could be read, is unchanged and the last listing is under
  // two seconds old. The stamp is taken before the folder is walked, so a file arriving during the
  // walk can still show up as a change.
  if (listed_ && !ec && stamp == listedStamp_ && now - listedAt_ < kRelistAfter) return false;
  listed_ = true;
  listedStamp_ = stamp;
  listedAt_ = now;
  return true;
}

void PushMessaging::readInbox() {
  fs::path inbox = inboxFolder();
  if (inbox.empty()) return;
  // A new listing waits until the last one is used up, so no path is pending twice. With 70 files,
  // polls take 32, 32 and 6, and the fourth may list again.
  if (nextPending_ >= pending_.size()) {
    std::error_code ec;
    // symlink_status: an inbox that is a link leads out of the data folder, so it is no inbox.
    if (!fs::is_directory(fs::symlink_status(inbox, ec)) || !inboxChanged(inbox)) return;
    pending_.clear();
    nextPending_ = 0;
    ++listings_;
    for (fs::directory_iterator it(inbox, ec), end; !ec && it != end; it.increment(ec)) {
      fs::path ext = it->path().extension();
      // ".rejected": how older versions set rejected files aside, in the inbox itself.
      if (ext == ".json" || ext == ".rejected") pending_.push_back(it->path());
    }
    // Directory order is unspecified. Names sort as text, so "10.json" comes before "9.json".
    std::sort(pending_.begin(), pending_.end());
  }
  std::size_t last = std::min(pending_.size(), nextPending_ + kFilesPerPoll);
  while (nextPending_ < last) takeInboxFile(pending_[nextPending_++]);
}

namespace {

/// A plain file's text, at most `limit` bytes; false with a reason otherwise. The file is
/// opened without following a link and without waiting on a pipe, so whatever was swapped in
/// since the listing cannot lead elsewhere or hold the frame.
bool readPlainFile(const fs::path& file, std::uintmax_t limit, std::string* text,
                   std::string* why) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return *why = errno == ELOOP ? "not a plain file" : "cannot be read", false;
  struct stat st {};
  // Asks the open descriptor, not the path, so the checks apply to the very file that is read.
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    *why = "cannot be read";
  } else if (!S_ISREG(st.st_mode)) {
    *why = "not a plain file";
    ok = false;
  } else if (static_cast<std::uintmax_t>(st.st_size) > limit) {
    *why = "larger than " + std::to_string(limit) + " bytes";
    ok = false;
  }
  text->clear();
  char chunk[8192];
  while (ok) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before any data came; try again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *why = "cannot be read";
      ok = false;
    } else if (got == 0) {
      break;
    } else if (text->size() + static_cast<std::size_t>(got) > limit) {
      *why = "larger than " + std::to_string(limit) + " bytes";  // it grew since fstat
      ok = false;
    } else {
      // The limit was tested before this, so the text never exceeds it: exactly 65536 bytes pass
      // under kMaxMessageBytes, one more does not.
      text->append(chunk, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

void PushMessaging::takeInboxFile(const fs::path& file) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(file, ec);
  if (ec || !fs::exists(status) || fs::is_directory(status)) return;  // gone, or a folder
  if (file.extension() == ".rejected") {
    reject(file, "");  // logged when an older version set it aside
    return;
  }
  std::string text, why;
  PushMessage message;
  // The status describes the entry itself, so a link to a regular file is rejected here.
  if (!fs::is_regular_file(status)) {
    why = "not a plain file";
  } else if (readPlainFile(file, kMaxMessageBytes, &text, &why) && parse(text, &message, &why)) {
    fs::remove(file, ec);
    queued_.push_back(std::move(message));
    return;
  }
  reject(file, why);
}

void PushMessaging::reject(const fs::path& file, const std::string& why) {
  // An empty reason means move the file without logging.
  if (!why.empty()) Log::error("push message " + file.filename().string() + " skipped: " + why);
  fs::path folder = rejectedFolder();
  std::error_code ec;
  // The list mirrors the folder with the oldest first, and is loaded from disk only while it is
  // empty.
  if (rejectedKept_.empty() && fs::is_directory(fs::symlink_status(folder, ec))) {
    // What earlier runs kept counts against the same few, oldest first.
    std::vector<std::pair<fs::file_time_type, fs::path>> old;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      old.emplace_back(fs::last_write_time(it->path(), ec), it->path());
    std::sort(old.begin(), old.end());
    for (auto& [when, path] : old) rejectedKept_.push_back(std::move(path));
  }
  fs::create_directory(folder, ec);
  fs::path kept = folder / file.filename();
  // Moved out only into a real folder of our own; anything else and the file just goes.
  if (!fs::is_directory(fs::symlink_status(folder, ec)) || (fs::rename(file, kept, ec), ec)) {
    fs::remove(file, ec);
    return;
  }
  // The rename replaces an earlier file of the same name. Its old entry must go, or trimming that
  // entry later would delete the newer file.
  rejectedKept_.erase(std::remove(rejectedKept_.begin(), rejectedKept_.end(), kept),
                      rejectedKept_.end());
  rejectedKept_.push_back(kept);
  // A 21st file pushes out the one at the front.
  while (rejectedKept_.size() > kRejectedKept) {
    fs::remove(rejectedKept_.front(), ec);
    rejectedKept_.erase(rejectedKept_.begin());
  }
}

void PushMessaging::poll() {
  std::vector<StatusHandler> answers;
  // Swapped out first, so a handler that asks again is answered on the next poll instead of
  // changing the list being walked.
  answers.swap(statusWaiting_);
  for (auto& done : answers) done(DependencyStatus::Available);

  // Made once, when the first subscriber is there, and then shared by all until reset.
  if (token_.empty() && !subscribers_.empty()) token_ = freshToken();
  // Handlers may subscribe or unsubscribe; walk over a copy of the ids.
  std::vector<std::uint64_t> ids;
  for (auto& [id, s] : subscribers_) ids.push_back(id);
  for (std::uint64_t id : ids) {
    auto it = subscribers_.find(id);
    if (it == subscribers_.end() || it->second.tokenSent) continue;
    // Set before the call, because the handler may unsubscribe itself and leave the iterator
    // invalid.
    it->second.tokenSent = true;
    if (it->second.onToken) it->second.onToken(token_);
  }

  // Runs after the token pass, so messages from direct calls since the last poll already stand in
  // the queue ahead of these files.
  readInbox();
  std::vector<PushMessage> due;
  // Messages that a handler delivers go into the emptied queue and wait for the next poll.
  due.swap(queued_);
  if (subscribers_.empty()) {
    // Nobody listens yet: keep them for the first subscriber, as a phone holds them.
    queued_ = std::move(due);
    return;
  }
  for (const PushMessage& m : due) {
    ids.clear();
    // Gathered anew for each message: a subscriber added during one message gets the next, and a
    // removed one gets no more.
    for (auto& [id, s] : subscribers_) ids.push_back(id);
    for (std::uint64_t id : ids) {
      auto it = subscribers_.find(id);
      if (it != subscribers_.end() && it->second.onMessage) it->second.onMessage(m);
    }
  }
}

PushMessagingSystem::PushMessagingSystem(World& world) : world_(world) {
  // The world is given a bare pointer and the destructor takes it back, so the world must outlive
  // this system.
  world_.addSystem(this);
}
PushMessagingSystem::~PushMessagingSystem() {
  world_.removeSystem(this);
}

void PushMessaging::reset() {
  statusWaiting_.clear();
  subscribers_.clear();
  queued_.clear();
  token_.clear();
  pending_.clear();
  nextPending_ = 0;
  // Forces a listing on the next poll even if the folder's stamp is unchanged. Files on disk are
  // left alone.
  listed_ = false;
  listings_ = 0;
  rejectedKept_.clear();
}

}  // namespace engine::ads
