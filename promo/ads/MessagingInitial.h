#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "packages/ads/PushMessaging.h"

/// Connects push messages to the analytics wrapper: reports each message, and opens the
/// links of one the user opened (the first few; the rest are logged, not opened).
class MessagingInitial : public engine::Component {
  SKYWAY_COMPONENT_DECL(MessagingInitial)

 public:
  /// Links opened from one message at most.
  static constexpr std::size_t kLinksPerMessage = 3;

  void start() override;
  void onDestroy() override;

  /// The registration token: nothing further (and never logged).
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const engine::ads::PushMessage& message);

 private:
  std::uint64_t subscription_ = 0;
};
