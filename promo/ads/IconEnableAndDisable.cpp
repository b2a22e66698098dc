/*
 * Sets icon to the opposite of this object's state; disabling turns it on even if it was off
 * before.
 */
#include "promo/ads/IconEnableAndDisable.h"

void IconEnableAndDisable::onEnable() {
  icon->setActive(false);
}
void IconEnableAndDisable::onDisable() {
  icon->setActive(true);
}

SKYWAY_COMPONENT(IconEnableAndDisable, engine::Component) {
  t.field("icon", &IconEnableAndDisable::icon, "the object hidden while this one shows");
}
