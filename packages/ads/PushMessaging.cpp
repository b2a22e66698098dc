#include "packages/ads/PushMessaging.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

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
  subscribers_[++lastId_] = {std::move(onToken), std::move(onMessage), false};
  return lastId_;
}

void PushMessaging::unsubscribe(std::uint64_t id) {
  subscribers_.erase(id);
}

bool PushMessaging::parse(const std::string& json, PushMessage* out, std::string* why) {
  // Ordered, so that the data values come out in the sender's order.
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    *why = "not a JSON object";
    return false;
  }
  PushMessage m;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    if (key == "from") {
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

void PushMessaging::readInbox() {
  fs::path inbox = inboxFolder();
  std::error_code ec;
  if (inbox.empty() || !fs::is_directory(inbox, ec)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(inbox, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string why;
    PushMessage message;
    std::uintmax_t size = fs::file_size(file, ec);
    bool ok = false;
    if (ec) {
      why = "cannot be read";
    } else if (size > kMaxMessageBytes) {
      why = "larger than " + std::to_string(kMaxMessageBytes) + " bytes";
    } else {
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      ok = parse(text.str(), &message, &why);
    }
    if (ok) {
      fs::remove(file, ec);
      queued_.push_back(std::move(message));
    } else {
      Log::error("push message " + file.filename().string() + " skipped: " + why);
      fs::rename(file, fs::path(file.string() + ".rejected"), ec);
      if (ec) fs::remove(file, ec);
    }
  }
}

void PushMessaging::poll() {
  std::vector<StatusHandler> answers;
  answers.swap(statusWaiting_);
  for (auto& done : answers) done(DependencyStatus::Available);

  if (token_.empty() && !subscribers_.empty()) token_ = freshToken();
  // Handlers may subscribe or unsubscribe; walk over a copy of the ids.
  std::vector<std::uint64_t> ids;
  for (auto& [id, s] : subscribers_) ids.push_back(id);
  for (std::uint64_t id : ids) {
    auto it = subscribers_.find(id);
    if (it == subscribers_.end() || it->second.tokenSent) continue;
    it->second.tokenSent = true;
    if (it->second.onToken) it->second.onToken(token_);
  }

  readInbox();
  std::vector<PushMessage> due;
  due.swap(queued_);
  if (subscribers_.empty()) {
    // Nobody listens yet: keep them for the first subscriber, as a phone holds them.
    queued_ = std::move(due);
    return;
  }
  for (const PushMessage& m : due) {
    ids.clear();
    for (auto& [id, s] : subscribers_) ids.push_back(id);
    for (std::uint64_t id : ids) {
      auto it = subscribers_.find(id);
      if (it != subscribers_.end() && it->second.onMessage) it->second.onMessage(m);
    }
  }
}

PushMessagingSystem::PushMessagingSystem(World& world) : world_(world) {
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
}

}  // namespace engine::ads
