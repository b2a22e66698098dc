#include "game/vehicles/bike/controlHub.h"

#include <array>
#include <cstddef>

namespace {
/// The requests that setRequest() holds until a step has read them, in bit order.
constexpr std::array<bool controlHub::*, 4> kRequests{
    &controlHub::rearBrakeOn, &controlHub::restartBike, &controlHub::fullRestartBike,
    &controlHub::reverse};

unsigned bitOf(bool controlHub::*request) {
  for (std::size_t i = 0; i < kRequests.size(); ++i)
    if (kRequests[i] == request) return 1u << i;
  return 0;  // not a held request: written at once, never kept
}
}  // namespace

void controlHub::setRequest(bool controlHub::*request, bool on) {
  unsigned bit = bitOf(request);
  if (on) {
    if (!(this->*request)) unread_ |= bit;
    lowerWhenRead_ &= ~bit;
    this->*request = true;
  } else if (unread_ & bit) {
    lowerWhenRead_ |= bit;
  } else {
    this->*request = false;
  }
}

void controlHub::stepRead() {
  for (std::size_t i = 0; i < kRequests.size(); ++i)
    if (lowerWhenRead_ & (1u << i)) this->*kRequests[i] = false;
  unread_ = 0;
  lowerWhenRead_ = 0;
}

SKYWAY_COMPONENT(controlHub, engine::Component) {
  t.field("Vertical", &controlHub::Vertical,
          "throttle above 0, front brake below 0, coasting at exactly 0 (-1..1)");
  t.field("Horizontal", &controlHub::Horizontal, "steering, 0 straight ahead (-1..1)");
  t.field("VerticalMassShift", &controlHub::VerticalMassShift,
          "rider's weight forward (>0) or backward (<0), -1..1");
  t.field("HorizontalMassShift", &controlHub::HorizontalMassShift,
          "rider's weight right (>0) or left (<0), -1..1");
  t.field("ESPMode", &controlHub::ESPMode,
          "stability assist on; the controller copies it every physics step");
  t.field("rearBrakeOn", &controlHub::rearBrakeOn, "rear brake held");
  t.field("restartBike", &controlHub::restartBike,
          "restart requested; acts in every physics step while it stays true");
  t.field("fullRestartBike", &controlHub::fullRestartBike,
          "with restartBike: restart at the fixed start position instead of where the bike is");
  t.field("reverse", &controlHub::reverse,
          "request to toggle reverse; the controller lowers it when it takes it");
}
