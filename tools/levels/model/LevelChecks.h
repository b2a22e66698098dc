#pragma once

#include <string>
#include <vector>

#include "tools/levels/model/LevelDescription.h"
#include "tools/levels/model/LevelSetup.h"
#include "tools/levels/model/TrackLayout.h"

namespace levels {

/// One fault of a level: the description line of the piece it is about (0: the level as a
/// whole) and what is wrong.
struct Problem {
  int line = 0;
  std::string message;
};

/// The track checks of one laid-out level against what its rows need: a continuous road
/// from the start to each row's finish, clear of the fail volumes, a fail volume under every
/// gap, jumpable gaps, everything placed on the road, and in the modes of
/// kModesWithHazardsOnLine at least one hazard on the racing line.
/// The modes whose every level has a hazard on the racing line.
inline constexpr const char* kModesWithHazardsOnLine[] = {"Impossible", "Death"};

std::vector<Problem> checkTrack(const LevelTarget& target, const LevelDescription& level,
                                const TrackLayout& track);

/// The plain-road limits: the share of plain road up to the finish and its longest stretch,
/// each fault naming where the stretch starts and ends.
std::vector<Problem> checkPlainRoad(const LevelDescription& level, const TrackLayout& track);

/// The level lists: each table row's entry (two rows replay entry 5), and the scene's list
/// entry naming that level's object.
std::vector<std::string> checkLists(const SceneFacts& scene);

}  // namespace levels
