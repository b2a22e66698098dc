#pragma once

#include <string>
#include <vector>

#include "tools/levels/model/LevelDescription.h"
#include "tools/levels/model/TrackLayout.h"

namespace levels {

/// How near a placement (pickup, marker, feature or hazard) keeps road from being plain,
/// along the road either way, m.
inline constexpr double kPlainClearance = 25;
/// The most of a level's road up to the finish that may be plain, as a share.
inline constexpr double kMostPlainShare = 0.15;
/// The longest stretch of plain road a level may have, m.
inline constexpr double kLongestPlainStretch = 250;
/// Whether `check` holds every level to the two limits above without being asked (every
/// shipped level meets them; `check --plain-road` asks for them in any case).
inline constexpr bool kPlainRoadRuleOn = true;

/// A run of plain road: `from` and `to` along the line, m, and the description lines of the
/// pieces it starts and ends on.
struct PlainStretch {
  double from = 0, to = 0;
  int firstLine = 0, lastLine = 0;
  double length() const { return to - from; }
};

/// How much of a level's road asks nothing of the driver: level, straight and bare.
struct PlainRoad {
  double toFinish = 0;  // the road's length up to the finish, m
  double metres = 0;    // of it plain, m
  std::vector<PlainStretch> stretches;
  double share() const { return toFinish > 0 ? metres / toFinish : 0; }
  /// The longest stretch (all zero when there is none).
  PlainStretch longest() const;
};

/// The plain road of a laid-out level. Plain is road up to the finish on a `straight` piece
/// without rise, or on a straight, level part of the finish's join and approach, with no
/// placement within kPlainClearance along the road; pillars stand under the road and do not
/// count.
PlainRoad measurePlainRoad(const LevelDescription& level, const TrackLayout& track);

/// The description line of a piece (0: none such).
int lineOf(const LevelDescription& level, int piece);

/// Something a player remembers a level by.
struct SetPiece {
  std::string kind;   // jump, drop, lift, loop, bank
  double length = 0;  // jump: the gap; drop: how far it runs across; else 0, m
  double fall = 0;    // drop: how far below its lip it lands, m
  double tilt = 0;    // bank: degrees
  double at = 0;      // where it starts along the line, m
  double till = 0;    // where it ends along the line, m
  Vec3 where;         // its start in the world
  Vec3 end;           // its end in the world
  int line = 0;       // the piece's description line
  /// A short label for tables and pictures: "jump 22m", "drop 6m", "loop"...
  std::string label() const;
};

/// A gap at least this long is a jump, m.
inline constexpr double kJumpGap = 15;
/// A gap or road that comes down at least this far below its lip is a drop, m.
inline constexpr double kDropFall = 4;
/// Road counts as a drop only where it falls at least this steeply on average (rise per
/// metre): an ordinary descent is a slope, not a drop.
inline constexpr double kDropGrade = 0.2;
/// A bank tilted at least this far is a banked turn, degrees.
inline constexpr double kBankTilt = 5;

/// The set pieces of a laid-out level, in order along the road.
std::vector<SetPiece> findSetPieces(const LevelDescription& level, const TrackLayout& track);

}  // namespace levels
