#pragma once

#include <string>

/// The medals of a level: gold, silver and bronze times kept in the level's data (the level
/// tool writes them beside the par), the medal a finishing time earns, and the best medal of
/// each level in the store ("medal_<mode>_<level>": 0 none, 1 bronze, 2 silver, 3 gold).
namespace medals {

enum Medal : int { kNone = 0, kBronze = 1, kSilver = 2, kGold = 3 };

/// The medal a drive of `seconds` earns against the level's three times. A time earns a
/// medal when it reads, in the tenths the panels show, no more than the medal's time (so
/// what the player sees agrees with what is given); a time not measured (0 or less) earns
/// nothing, and so does a medal time the level does not have.
Medal medalFor(float seconds, float gold, float silver, float bronze);

/// "GOLD", "SILVER", "BRONZE" or "" for none.
const char* name(int medal);
/// The colour a medal is shown in (r, g, b, a); white for none.
const float* colour(int medal);

std::string storeKey(int mode, int level);
/// The best medal kept for the level (0 when none or out of range).
int kept(int mode, int level);
/// Keeps `medal` when it is better than the one kept, and returns the medal kept now: a
/// worse drive never takes a medal back.
int raise(int mode, int level, int medal);

}  // namespace medals
