#pragma once

#include <span>
#include <string>
#include <vector>

/// What the driving HUD shows, worked out apart from the scene so each rule can be checked on
/// its own: the split against the best run, the speed, and the place in a race.
namespace drive_readouts {

/// How a split compares with the best run, in the hundredths shown.
enum class Split { kAhead, kLevel, kBehind };

/// This drive's time at a mark less the best run's, s: negative is ahead.
Split compare(float delta);
/// "+s.ss" or "-s.ss" (hundredths, halves away from zero); level reads "+0.00", a delta that
/// is not a number "+-.--".
std::string formatSplit(float delta);
/// The split's colour: green ahead, red behind, white level (r, g, b, a).
std::vector<float> splitColour(float delta);

/// Whole km/h, "123 km/h"; below zero or not a number reads 0.
std::string formatSpeed(float kmh);

/// One car of a race: how far it has come along the route (m) and whether (and when, s of
/// the drive's clock) it reached the finish.
struct RaceCar {
  float along = 0;
  bool finished = false;
  float finishedAt = 0;
};

/// The player's place (1 = leading) among `others` and itself: a car that finished is ahead
/// of every car still driving, and of those finished later; among the cars still driving the
/// one further along the route leads. A car level with the player is not counted ahead of it.
int placeOf(const RaceCar& player, std::span<const RaceCar> others);
/// "P/N".
std::string formatPlace(int place, int cars);

/// The player's place among the cars that finished: `place` 1 + the rivals that finished
/// before it (one level with it is not ahead), `cars` the player and every rival finished.
struct FinishOrder {
  int place = 1;
  int cars = 1;
};
/// `rivalTimes` are the finished rivals' times on the drive's clock, s, in any order; a rival
/// still driving has none.
FinishOrder finishOrder(float playerTime, std::span<const float> rivalTimes);
/// The first `count` of the finished rivals' times, quickest first, as "m:ss.s" two spaces
/// apart; none reads empty.
std::string formatRivalTimes(std::span<const float> rivalTimes, int count);

/// The route distances of `count` split marks spread evenly along a route of `length` m,
/// the route's ends left out.
std::vector<float> markDistances(float length, int count);
/// The split times kept in the store for a level, as written by `joinTimes`: "t1,t2,..." in
/// seconds. Anything unreadable gives no times (a first drive).
std::vector<float> splitTimes(const std::string& stored);
std::string joinTimes(std::span<const float> times);
/// The store key of a level's best-run split times.
std::string splitKey(int mode, int level);

}  // namespace drive_readouts
