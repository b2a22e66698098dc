/*
 * Turns the numbers of a drive into label text, colours, places and store strings, keeping no
 * state between calls. A split's sign, digits and colour come from the same rounding to
 * hundredths, so they agree. joinTimes writes the list that splitTimes reads back.
 */
#include "game/outcomes/DriveReadouts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/math/Mathf.h"
#include "game/outcomes/FinishClock.h"

namespace drive_readouts {

namespace {

// Rounding comes before the sign is read: -0.004 s becomes 0, so it is level and white and reads
// "+0.00", not "-0.00".
long long hundredths(float delta) {
  return std::llround(static_cast<double>(delta) * 100);
}

}  // namespace

Split compare(float delta) {
  if (!std::isfinite(delta)) return Split::kLevel;
  long long h = hundredths(delta);
  return h < 0 ? Split::kAhead : h > 0 ? Split::kBehind : Split::kLevel;
}

std::string formatSplit(float delta) {
  if (!std::isfinite(delta)) return "+-.--";
  long long h = hundredths(delta);
  // The sign is printed apart from the digits because whole seconds can lose it: for -0.35 s, h is
  // -35 and -35 / 100 is 0.
  long long size = h < 0 ? -h : h;
  char out[48];
  std::snprintf(out, sizeof out, "%c%lld.%02lld", h < 0 ? '-' : '+', size / 100, size % 100);
  return out;
}

std::vector<float> splitColour(float delta) {
  switch (compare(delta)) {
    case Split::kAhead:
      return {0.35f, 1, 0.45f, 1};
    case Split::kBehind:
      return {1, 0.3f, 0.25f, 1};
    default:
      return {1, 1, 1, 1};
  }
}

std::string formatSpeed(float kmh) {
  long long whole = std::isfinite(kmh) && kmh > 0 ? std::llround(static_cast<double>(kmh)) : 0;
  return std::to_string(whole) + " km/h";
}

int placeOf(const RaceCar& player, std::span<const RaceCar> others) {
  int place = 1;
  for (const RaceCar& car : others) {
    // Between two finished cars only the times count, not the distances; a car still driving is
    // never ahead of a finished player.
    bool ahead = car.finished ? !player.finished || car.finishedAt < player.finishedAt
                              : !player.finished && car.along > player.along;
    if (ahead) ++place;
  }
  return place;
}

std::string formatPlace(int place, int cars) {
  return std::to_string(place) + "/" + std::to_string(cars);
}

FinishOrder finishOrder(float playerTime, std::span<const float> rivalTimes) {
  FinishOrder order;
  for (float t : rivalTimes) {
    ++order.cars;
    if (t < playerTime) ++order.place;
  }
  return order;
}

std::string formatRivalTimes(std::span<const float> rivalTimes, int count) {
  std::vector<float> sorted(rivalTimes.begin(), rivalTimes.end());
  std::sort(sorted.begin(), sorted.end());
  std::string out;
  for (size_t i = 0; i < sorted.size() && static_cast<int>(i) < count; ++i) {
    if (!out.empty()) out += "  ";
    out += FinishClock::formatTime(sorted[i], 1);
  }
  return out;
}

std::vector<float> markDistances(float length, int count) {
  std::vector<float> marks;
  // The negated test also turns away a length that is not a number. With 400 m and 3 marks the
  // loop gives 100, 200 and 300.
  if (!(length > 0) || count <= 0) return marks;
  for (int k = 1; k <= count; ++k)
    marks.push_back(length * static_cast<float>(k) / static_cast<float>(count + 1));
  return marks;
}

std::vector<float> splitTimes(const std::string& stored) {
  std::vector<float> times;
  const char* at = stored.c_str();
  while (*at) {
    char* end = nullptr;
    float t = std::strtof(at, &end);
    // One bad entry drops the times already read as well: "12.5;30" gives none, while a trailing
    // comma, as in "12.5,", is accepted.
    if (end == at || !std::isfinite(t) || t < 0) return {};
    times.push_back(t);
    at = end;
    if (*at == ',')
      ++at;
    else if (*at)
      return {};
  }
  return times;
}

std::string joinTimes(std::span<const float> times) {
  std::string out;
  for (float t : times) {
    if (!out.empty()) out += ',';
    out += engine::mathf::formatFloat(t);
  }
  return out;
}

std::string splitKey(int mode, int level) {
  return "best_splits_" + std::to_string(mode) + "_" + std::to_string(level);
}

}  // namespace drive_readouts
