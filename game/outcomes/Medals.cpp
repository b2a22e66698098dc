#include "game/outcomes/Medals.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Store.h"

namespace medals {

namespace {

/// Tenths of a second, as the clock and the panels show them.
long long tenths(float seconds) {
  return std::llround(static_cast<double>(seconds) * 10);
}

bool within(float seconds, float limit) {
  return std::isfinite(limit) && limit > 0 && tenths(seconds) <= tenths(limit);
}

constexpr float kColours[4][4] = {
    {1, 1, 1, 1}, {0.85f, 0.52f, 0.25f, 1}, {0.82f, 0.86f, 0.92f, 1}, {1, 0.84f, 0.2f, 1}};

}  // namespace

Medal medalFor(float seconds, float gold, float silver, float bronze) {
  if (!std::isfinite(seconds) || seconds <= 0) return kNone;
  if (within(seconds, gold)) return kGold;
  if (within(seconds, silver)) return kSilver;
  if (within(seconds, bronze)) return kBronze;
  return kNone;
}

const char* name(int medal) {
  switch (medal) {
    case kGold:
      return "GOLD";
    case kSilver:
      return "SILVER";
    case kBronze:
      return "BRONZE";
    default:
      return "";
  }
}

const float* colour(int medal) {
  return kColours[std::clamp(medal, 0, 3)];
}

std::string storeKey(int mode, int level) {
  return "medal_" + std::to_string(mode) + "_" + std::to_string(level);
}

int kept(int mode, int level) {
  // A value the store should not hold (edited by hand) reads as no medal, or as gold.
  return std::clamp(engine::Store::getInt(storeKey(mode, level)), 0, 3);
}

int raise(int mode, int level, int medal) {
  int now = kept(mode, level);
  if (medal > now && medal <= kGold) {
    engine::Store::setInt(storeKey(mode, level), medal);
    now = medal;
  }
  return now;
}

}  // namespace medals
