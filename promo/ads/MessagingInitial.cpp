/*
 * Joins the push-message package to analytics and to the browser. The start hook asks for the
 * package's dependencies, and only when they are available does it subscribe for tokens and
 * messages; each message is then logged, reported and, if the user opened it, has its links
 * opened. The callbacks hold the component weakly, so the package never keeps it alive, and
 * onDestroy ends the subscription.
 */
#include "promo/ads/MessagingInitial.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "promo/analytics/CustomAnalytics.h"
#include "promo/sdk/FailureLog.h"

using engine::Log;
using engine::ads::DependencyStatus;
using engine::ads::PushMessage;
using engine::ads::PushMessaging;

namespace {

const char* statusName(DependencyStatus status) {
  return status == DependencyStatus::Available ? "Available" : "Unavailable";
}

/// Sends one notification event; a failing package is logged and the handling goes on.
void notify(const std::string& what) {
  try {
    CustomAnalytics::logNotificationOpened(what);
  } catch (const std::exception& e) {
    Log::error(std::string("Could not use the messaging package: ") + e.what());
  }
}

}  // namespace

void MessagingInitial::start() {
  // The package answers on a later frame; by then this component may be gone.
  std::weak_ptr<engine::Component> self = weak_from_this();
  PushMessaging::global().checkAndFixDependencies([self](DependencyStatus status) {
    // The lock keeps the component alive while this callback runs. A destroyed one may still be
    // held elsewhere, hence the second test: a subscription made after onDestroy would have nobody
    // to end it.
    auto alive = std::static_pointer_cast<MessagingInitial>(self.lock());
    if (!alive || alive->isDestroyed()) return;
    if (status != DependencyStatus::Available) {
      Log::error(std::string("Could not resolve all messaging dependencies: ") +
                 statusName(status));
      return;
    }
    alive->subscription_ = PushMessaging::global().subscribe(
        [self](const std::string& token) {
          if (auto c = self.lock()) static_cast<MessagingInitial*>(c.get())->OnTokenReceived(token);
        },
        [self](const PushMessage& m) {
          if (auto c = self.lock()) static_cast<MessagingInitial*>(c.get())->OnMessageReceived(m);
        });
    Log::info("Messaging is ready to use");
  });
}

// Zero means not subscribed, as when the dependencies were missing or their answer never came.
void MessagingInitial::onDestroy() {
  if (subscription_) PushMessaging::global().unsubscribe(subscription_);
  subscription_ = 0;
}

void MessagingInitial::OnTokenReceived(const std::string&) {}

void MessagingInitial::OnMessageReceived(const PushMessage& message) {
  try {
    Log::info("Received a new message from: " + message.from);
    std::string values;
    for (const auto& [key, value] : message.data) values += (values.empty() ? "" : ", ") + value;
    Log::info("Received a new message Data Value: " + values);
    // One report for the message itself, whether opened or not; each link opened below adds a
    // "Click".
    notify(message.notificationOpened ? "Notification_Opened" : "Notification_Received");
    // With five values in an opened message, the first three are opened and heldBack ends at 2;
    // all five are still logged.
    std::size_t opened = 0, heldBack = 0;
    for (const auto& [key, value] : message.data) {
      Log::info("Received a new message Data Value: " + value);
      if (!message.notificationOpened) continue;
      // Each link may start a browser; a message names a few, never a storm of them.
      if (opened == kLinksPerMessage) {
        ++heldBack;
        continue;
      }
      ++opened;
      // A report that fails with a standard exception is caught inside notify, so the link still
      // opens.
      notify("Click");
      engine::Application::openURL(value);
    }
    if (heldBack)
      Log::error("push message from " + message.from + ": " + std::to_string(heldBack) +
                 " more links not opened (at most " + std::to_string(kLinksPerMessage) +
                 " a message)");
  } catch (const std::exception& e) {
    failure_log::error("OnMessageReceived Failed", e.what());
  }
}

SKYWAY_COMPONENT(MessagingInitial, engine::Component) {}
