#pragma once

#include <vector>

#include "tools/levels/model/TrackLayout.h"

namespace levels {

/// Fastest the drivers take a jump, km/h, when the gap needs less: a car that leaves a lip
/// far faster than the gap asks flies long and lands hard, and on a narrow floating road
/// a hard landing throws it off.
inline constexpr double kJumpSpeed = 120;

/// Speed a car needs on leaving a lip of this slope (rise per m) to carry over a gap of
/// this length that lands `drop` m lower (negative: higher), m/s, falling as the cars do.
double jumpSpeed(double slope, double length, double drop);
/// The speed a car needs on leaving the lip of this gap of the layout, m/s: the lip's own
/// slope, the gap's length and how far below the lip it lands.
double gapSpeed(const TrackLayout& track, const Gap& gap);

/// The route's speed limit per segment (between routePoints i and i + 1), km/h, 0 for none,
/// the lower one where two hold:
/// - the run up to each jump onto a narrow road, its lip, the gap and the landing, so the
///   drivers come to the jump at a speed that clears it without overshooting the landing;
/// - a loop's approach (each sample's own limit, on the step to it), its entry speed.
std::vector<float> routeSpeedLimits(const TrackLayout& track);

}  // namespace levels
