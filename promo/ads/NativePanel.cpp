/*
 * Shows the close button by a timed routine begun at each enable, and hides it on disable so that
 * the next showing waits again.
 */
#include "promo/ads/NativePanel.h"

void NativePanel::onEnable() {
  startRoutine(showCross());
}

void NativePanel::onDisable() {
  Cross->setActive(false);
}

engine::Routine NativePanel::showCross() {
  co_await engine::waitSeconds(5);
  Cross->setActive(true);
}

SKYWAY_COMPONENT(NativePanel, engine::Component) {
  t.field("Cross", &NativePanel::Cross, "the close button, shown 5 s after the panel");
}
