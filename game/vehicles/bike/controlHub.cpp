/*
 * Merges input from several sources into one value and keeps short button presses alive until a
 * physics step has seen them. Axes and the assist overwrite the old value at once, while the four
 * requests pass through two bit masks: one marks raises not yet read, the other marks releases
 * that had to wait. stepRead() settles both masks, so it has to run after the step has used the
 * input; run before, it would drop a tap unseen.
 */
#include "game/vehicles/bike/controlHub.h"

#include <array>
#include <cstddef>

namespace {
/// The requests that setRequest() holds until a step has read them, in bit order, and the
/// part of a write that speaks for each.
constexpr std::array<bool BikeInput::*, 4> kRequests{
    &controlHub::rearBrakeOn, &controlHub::restartBike, &controlHub::fullRestartBike,
    &controlHub::reverse};
// Must keep the order of kRequests: write() pairs the two arrays by index.
constexpr std::array<unsigned, 4> kRequestParts{BikeInput::kRearBrake, BikeInput::kRestart,
                                                BikeInput::kFullRestart, BikeInput::kReverse};

unsigned bitOf(bool BikeInput::*request) {
  for (std::size_t i = 0; i < kRequests.size(); ++i)
    if (kRequests[i] == request) return 1u << i;
  return 0;  // not a held request: written at once, never kept
}
}  // namespace

void controlHub::write(const BikeInput& next, unsigned parts) {
  if (parts & kThrottleSteer) {
    Vertical = next.Vertical;
    Horizontal = next.Horizontal;
  }
  if (parts & kRiderWeight) {
    VerticalMassShift = next.VerticalMassShift;
    HorizontalMassShift = next.HorizontalMassShift;
  }
  if (parts & kAssist) ESPMode = next.ESPMode;
  for (std::size_t i = 0; i < kRequests.size(); ++i)
    if (parts & kRequestParts[i]) setRequest(kRequests[i], next.*kRequests[i]);
}

void controlHub::setRequest(bool BikeInput::*request, bool on) {
  unsigned bit = bitOf(request);
  if (on) {
    // Only a change from false counts as unread. A request held since an earlier step is not
    // marked again, so letting go of it acts at once.
    if (!(this->*request)) unread_ |= bit;
    // Pressing again before the step cancels the waiting release; otherwise stepRead() would lower
    // a button that is still held.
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
  // Requests still raised stay true but now count as read.
  unread_ = 0;
  lowerWhenRead_ = 0;
}

SKYWAY_COMPONENT(controlHub, engine::Component) {
  // The fields are the BikeInput the hub holds.
  t.field<float>("Vertical", &controlHub::Vertical,
                 "throttle above 0, front brake below 0, coasting at exactly 0 (-1..1)");
  t.field<float>("Horizontal", &controlHub::Horizontal, "steering, 0 straight ahead (-1..1)");
  t.field<float>("VerticalMassShift", &controlHub::VerticalMassShift,
                 "rider's weight forward (>0) or backward (<0), -1..1");
  t.field<float>("HorizontalMassShift", &controlHub::HorizontalMassShift,
                 "rider's weight right (>0) or left (<0), -1..1");
  t.field<bool>("ESPMode", &controlHub::ESPMode,
                "stability assist on; the controller copies it every physics step");
  t.field<bool>("rearBrakeOn", &controlHub::rearBrakeOn, "rear brake held");
  t.field<bool>("restartBike", &controlHub::restartBike,
                "restart requested; acts in every physics step while it stays true");
  t.field<bool>(
      "fullRestartBike", &controlHub::fullRestartBike,
      "with restartBike: restart at the fixed start position instead of where the bike is");
  t.field<bool>("reverse", &controlHub::reverse,
                "request to toggle reverse; the controller lowers it when it takes it");
}
