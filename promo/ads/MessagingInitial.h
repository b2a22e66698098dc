#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "packages/ads/PushMessaging.h"

/// Connects push messages to the analytics wrapper: reports each message, and opens the
/// links of one the user opened.
class MessagingInitial : public engine::Component {
  SKYWAY_COMPONENT_DECL(MessagingInitial)

 public:
  void start() override;
  void onDestroy() override;

  /// The registration token: nothing further (and never logged).
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const engine::ads::PushMessage& message);

 private:
  std::uint64_t subscription_ = 0;
};
