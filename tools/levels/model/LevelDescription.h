#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct LiftMarker;

namespace levels {

/// Something placed along a piece: a pickup, a marker or a hazard, `at` metres from the
/// piece's start.
struct Placement {
  // nitro, flag, box, enemy, spikes, obstacle, booster, stunt, caron, pillar
  std::string what;
  double at = 0;
  /// Sideways from the centre line, m, + to the right; none: the kind's own default.
  std::optional<double> side;
  double length = 0;    // stunt: the zone's length, m
  double period = 3.0;  // enemy: seconds per sweep
  bool swing = false;   // obstacle: carries a swinging arm
  int line = 0;
};

/// One piece of road as written: its kind, its main number and its named numbers.
struct PieceSpec {
  // straight, ramp, kicker, gap, curve, bank, beam, lift, width, loop, finish
  std::string kind;
  double value = 0;                       // length, angle, width or radius, by kind
  std::map<std::string, double> numbers;  // rise, r, tilt, w, drop, catch, shift
  std::string tag;                        // lift: the marker's tag
  std::vector<Placement> placements;
  int line = 0;

  double number(const std::string& key, double fallback) const {
    auto it = numbers.find(key);
    return it == numbers.end() ? fallback : it->second;
  }
};

/// A level as its description file writes it.
struct LevelDescription {
  std::string name;           // the level object's name, from the file name: "Ramps01"
  std::optional<double> par;  // the free car's time, s, once measured
  std::vector<PieceSpec> pieces;
};

/// A fault of a description, with the line it is on (0: the file as a whole).
struct ParseError {
  int line = 0;
  std::string message;
};

/// The longest description read, bytes; a longer file is refused whole.
inline constexpr std::size_t kMaxDescriptionBytes = 256 * 1024;

/// Reads a description. Every number is checked against a sane range for its kind (the
/// fault names the line and the range). Lines: `KIND [NUMBER] [KEY NUMBER | FLAG]...`, `at DISTANCE
/// WHAT [options]` for the piece above, `par SECONDS`; `#` starts a comment. Every fault is
/// returned, each with its line.
LevelDescription parseDescription(const std::string& name, const std::string& text,
                                  std::vector<ParseError>& errors);

/// The description text with its `par` line set to seconds (added after the leading
/// comments when there is none), the rest left as written.
std::string withPar(const std::string& text, double seconds);

/// The lift a `lift` piece's tag names (the game's own table of lift markers, so the upper
/// road is laid where the game carries the car); null for any other tag.
const ::LiftMarker* findLiftTag(const std::string& tag);

}  // namespace levels
