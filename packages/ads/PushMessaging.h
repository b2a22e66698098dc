#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace engine::ads {

/// One push message as the messaging package hands it over.
struct PushMessage {
  /// Who sent it.
  std::string from;
  /// The data entries (key, value), in the order the sender gave them.
  std::vector<std::pair<std::string, std::string>> data;
  /// The user opened the notification (rather than it arriving while the game ran).
  bool notificationOpened = false;
};

/// Whether the messaging package can be used on this device.
enum class DependencyStatus { Available, Unavailable };

/// The push-messaging side of the analytics package. The desktop has no push service, so
/// messages arrive as JSON files dropped into the "inbox" folder of the persistent data
/// folder, or from the automation console's `push` command:
///
///   {"from": "SENDER", "data": {"link": "https://..."}, "opened": true}
///
/// "data" values must be texts; "opened" is optional (false). A file is taken once and
/// removed; a file that is not such a message is logged once and moved to the
/// "inbox-rejected" folder beside the inbox, which keeps only the newest few. Only plain
/// files are read: a symlink, in the inbox or as the inbox, is never followed out of the
/// data folder. The inbox is listed when it changes (or every few seconds, in case a
/// change fell inside the file system's clock tick), never every frame, and a poll takes
/// only a bounded number of files, so a flooded inbox cannot stall a frame. The
/// registration token is handed to subscribers only and never written anywhere.
class PushMessaging {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;
  using StatusHandler = std::function<void(DependencyStatus)>;

  /// Largest inbox file read, bytes; larger ones are rejected.
  static constexpr std::uintmax_t kMaxMessageBytes = 64 * 1024;
  /// Inbox files taken in one poll; the rest wait for the next polls.
  static constexpr std::size_t kFilesPerPoll = 32;
  /// Rejected files kept for a look; older ones are deleted.
  static constexpr std::size_t kRejectedKept = 20;
  /// An inbox that has not changed is still listed this often.
  static constexpr std::chrono::seconds kRelistAfter{2};

  static PushMessaging& global();

  /// Checks the package's platform dependencies; `done` runs on a later poll.
  void checkAndFixDependencies(StatusHandler done);
  /// Subscribes to the token and message events; the token follows on a later poll.
  std::uint64_t subscribe(TokenHandler onToken, MessageHandler onMessage);
  void unsubscribe(std::uint64_t id);
  std::size_t subscriberCount() const { return subscribers_.size(); }

  /// Reads a message from JSON text; false with a reason when it is not one.
  static bool parse(const std::string& json, PushMessage* out, std::string* why);
  /// Queues a message for delivery on the next poll.
  void deliver(PushMessage message);
  /// Delivers what is due: the dependency answers, tokens, then the inbox files in name
  /// order and the queued messages.
  void poll();

  /// The inbox folder (inside the persistent data folder; empty: none).
  static std::filesystem::path inboxFolder();
  /// Where rejected inbox files go.
  static std::filesystem::path rejectedFolder();
  /// How many times the inbox has been listed (tests).
  std::uint64_t inboxListings() const { return listings_; }
  /// Back to the state at program start (tests).
  void reset();

 private:
  void readInbox();
  bool inboxChanged(const std::filesystem::path& inbox);
  void takeInboxFile(const std::filesystem::path& file);
  void reject(const std::filesystem::path& file, const std::string& why);
  struct Subscriber {
    TokenHandler onToken;
    MessageHandler onMessage;
    bool tokenSent = false;
  };
  std::vector<StatusHandler> statusWaiting_;
  std::map<std::uint64_t, Subscriber> subscribers_;
  std::uint64_t lastId_ = 0;
  std::vector<PushMessage> queued_;
  std::string token_;
  // The inbox as last listed: files still to take, in name order, and what told us it
  // changed since.
  std::vector<std::filesystem::path> pending_;
  std::size_t nextPending_ = 0;
  bool listed_ = false;
  std::filesystem::file_time_type listedStamp_{};
  std::chrono::steady_clock::time_point listedAt_{};
  std::uint64_t listings_ = 0;
  std::vector<std::filesystem::path> rejectedKept_;
};

/// Joins the messaging package to a world's frame for its own lifetime: polls it at the
/// start of every frame.
class PushMessagingSystem : public WorldSystem {
 public:
  explicit PushMessagingSystem(World& world);
  ~PushMessagingSystem() override;
  void beginFrame(double) override { PushMessaging::global().poll(); }

 private:
  World& world_;
};

}  // namespace engine::ads
