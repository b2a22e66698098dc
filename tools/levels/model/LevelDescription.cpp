/*
 * Turns the text of a level description into a LevelDescription, one line at a time, and can
 * rewrite the par time in such a text. Each line is cut at '#' and split into words; its first
 * word makes it a placement, a par time or a piece. Pieces are checked against one rule table,
 * then against number ranges, and placements attach to the last piece accepted so far. A bad line
 * adds an error with its line number and parsing goes on, so one pass can report many faults. The
 * result is a full description only when no errors were added.
 */
#include "tools/levels/model/LevelDescription.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "game/vehicles/car/LiftMarkers.h"

namespace levels {

namespace {

// Together with the next limit this bounds a description to 400 * 64 = 25600 placements.
constexpr std::size_t kMaxPieces = 400;
constexpr std::size_t kMaxPlacementsPerPiece = 64;

// What a piece line may hold. Every key in `required` must also be in `keys`, since an option
// missing from `keys` is refused before the required ones are looked for.
struct KindRule {
  const char* kind;
  bool needsValue;        // the number after the kind
  const char* valueName;  // what that number is, for messages
  std::set<std::string> keys;
  std::set<std::string> required;
};

// Built on the first call and kept, so pointers to its entries stay good while a line is parsed. A
// new kind with a value also needs its own line in valueRange(), or it is held to the range for
// degrees.
const std::vector<KindRule>& rules() {
  static const std::vector<KindRule> kRules = {
      {"straight", true, "length", {"rise"}, {}},
      {"ramp", true, "length", {"rise"}, {"rise"}},
      {"kicker", true, "length", {"rise"}, {"rise"}},
      {"gap", true, "length", {"drop", "catch"}, {}},
      {"curve", true, "angle", {"r", "rise"}, {"r"}},
      {"bank", true, "angle", {"r", "rise", "tilt"}, {"r", "tilt"}},
      {"beam", true, "length", {"w", "rise"}, {"w"}},
      {"lift", false, "", {}, {}},
      {"width", true, "width", {}, {}},
      {"loop", true, "radius", {"shift"}, {}},
      {"finish", false, "", {"r"}, {}},
  };
  return kRules;
}

/// Sane ranges of every number a description may hold: a road of a million metres or a
/// radius of 1e300 is a typing slip or a hostile file, and would exhaust memory or time
/// laying it out.
struct Range {
  double min, max;
  bool contains(double v) const { return v >= min && v <= max; }
  std::string text() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g to %g", min, max);
    return buffer;
  }
};

// Asked only for kinds whose rule needs a value, so lift and finish never reach the last line. The
// ends are inclusive, but the parser has already refused a length of 0 by then.
Range valueRange(const std::string& kind) {
  if (kind == "straight") return {0, 3000};
  if (kind == "ramp" || kind == "beam") return {0, 1000};
  if (kind == "kicker") return {0, 100};
  if (kind == "gap") return {0, 200};
  if (kind == "width") return {2, 60};
  if (kind == "loop") return {5, 100};
  return {-360, 360};  // curve, bank: degrees
}

// The caller has checked the key against the piece's rule, which leaves only shift for the last
// line.
Range keyRange(const std::string& key) {
  if (key == "rise") return {-300, 300};
  if (key == "r") return {5, 2000};
  if (key == "tilt") return {-60, 60};
  if (key == "w") return {1, 60};
  if (key == "drop") return {-100, 100};
  if (key == "catch") return {0, 100};
  return {0, 50};  // shift
}

constexpr Range kAtRange{0, 10000};
// Far below the 1e9 that left and right store, so a written number can't be mistaken for an edge.
constexpr Range kSideRange{-100, 100};
constexpr Range kPeriodRange{0.1, 60};
constexpr Range kStuntRange{0.5, 1000};
constexpr Range kParRange{1, 3600};

const std::set<std::string>& placementKinds() {
  static const std::set<std::string> kKinds = {"nitro",    "flag",    "box",   "enemy", "spikes",
                                               "obstacle", "booster", "stunt", "caron", "pillar"};
  return kKinds;
}

// The whole word must be a number: "12m" fails because strtod stops at the m, and "inf", "nan" or
// an overflowing "1e999" fail the finite test. `out` may be overwritten even when the result is
// false.
bool toNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size() && std::isfinite(out);
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string stripComment(const std::string& line) {
  auto hash = line.find('#');
  return hash == std::string::npos ? line : line.substr(0, hash);
}

// Adds one 'at' line to the piece, or one error and nothing else: the placement is built in a
// local and stored only once every word has passed.
void parsePlacement(const std::vector<std::string>& w, int line, PieceSpec* piece,
                    std::vector<ParseError>& errors) {
  auto fail = [&](const std::string& m) { errors.push_back({line, m}); };
  if (!piece) return fail("'at' needs a piece above it");
  Placement p;
  p.line = line;
  if (w.size() < 3 || !toNumber(w[1], p.at)) return fail("'at' needs a distance and a kind");
  if (p.at < 0) return fail("'at' distance must not be negative");
  if (!kAtRange.contains(p.at)) return fail("'at' distance out of range (" + kAtRange.text() + ")");
  if (piece->placements.size() >= kMaxPlacementsPerPiece)
    return fail("more than " + std::to_string(kMaxPlacementsPerPiece) + " placements on a piece");
  p.what = w[2];
  if (!placementKinds().count(p.what)) return fail("unknown kind to place: '" + p.what + "'");
  std::size_t i = 3;
  if (p.what == "stunt") {
    if (w.size() < 4 || !toNumber(w[3], p.length) || p.length <= 0)
      return fail("'stunt' needs the zone's length");
    if (!kStuntRange.contains(p.length))
      return fail("'stunt' length out of range (" + kStuntRange.text() + ")");
    i = 4;
  }
  for (; i < w.size(); ++i) {
    const std::string& k = w[i];
    double v = 0;
    if (k == "lane" && (p.what == "spikes" || p.what == "obstacle")) {
      // Which half of the road a hazard stands in, still on the line.
      if (i + 1 >= w.size() || (w[i + 1] != "left" && w[i + 1] != "right"))
        return fail("'lane' needs left or right");
      p.side = (w[++i] == "left" ? -1.0 : 1.0) * 1e9;
    } else if (k == "left" || k == "right" || k == "centre") {
      p.side = k == "centre" ? 0.0 : (k == "left" ? -1.0 : 1.0) * 1e9;  // resolved to the edge
    } else if (k == "swing" && p.what == "obstacle") {
      // For any other kind the word falls through to the unknown option error.
      p.swing = true;
    } else if ((k == "side" || (k == "period" && p.what == "enemy")) && i + 1 < w.size()) {
      if (!toNumber(w[i + 1], v)) return fail("'" + k + "' needs a number");
      if (k == "side") {
        if (!kSideRange.contains(v)) return fail("'side' out of range (" + kSideRange.text() + ")");
        p.side = v;
      }
      if (k == "period") {
        if (v <= 0) return fail("'period' must be positive");
        if (!kPeriodRange.contains(v))
          return fail("'period' out of range (" + kPeriodRange.text() + ")");
        p.period = v;
      }
      // Steps over the number just read; the loop's own step then passes the option word.
      ++i;
    } else {
      return fail("unknown option '" + k + "' for " + p.what);
    }
  }
  piece->placements.push_back(p);
}

}  // namespace

// Returns a pointer into the shared marker table, not a copy, or null for an unknown tag.
const ::LiftMarker* findLiftTag(const std::string& tag) {
  for (const ::LiftMarker& t : kLiftMarkers)
    if (tag == t.tag) return &t;
  return nullptr;
}

LevelDescription parseDescription(const std::string& name, const std::string& text,
                                  std::vector<ParseError>& errors) {
  LevelDescription d;
  d.name = name;
  if (text.size() > kMaxDescriptionBytes) {
    errors.push_back({0, "the description is larger than " +
                             std::to_string(kMaxDescriptionBytes / 1024) + " KiB"});
    return d;
  }
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so error lines match the text as an editor shows it.
    ++line;
    std::vector<std::string> w = words(stripComment(raw));
    if (w.empty()) continue;
    auto fail = [&](const std::string& m) { errors.push_back({line, m}); };
    if (w[0] == "at") {
      parsePlacement(w, line, d.pieces.empty() ? nullptr : &d.pieces.back(), errors);
      continue;
    }
    if (w[0] == "par") {
      double v = 0;
      if (w.size() != 2 || !toNumber(w[1], v) || v < 0) {
        fail("'par' needs a time in seconds");
      } else if (!kParRange.contains(v)) {
        fail("'par' out of range (" + kParRange.text() + " s)");
      } else {
        d.par = v;
      }
      continue;
    }
    const KindRule* rule = nullptr;
    for (const KindRule& r : rules())
      if (w[0] == r.kind) rule = &r;
    if (!rule) {
      fail("unknown piece '" + w[0] + "'");
      continue;
    }
    PieceSpec p;
    p.kind = w[0];
    p.line = line;
    std::size_t i = 1;
    if (p.kind == "lift") {
      if (w.size() != 2 || !findLiftTag(w[1])) {
        fail("'lift' needs a lift tag: CarThoraAgy, CarThorwOperAgy or CarThoraAgyNew");
        continue;
      }
      p.tag = w[1];
      i = 2;
    } else if (rule->needsValue) {
      if (w.size() < 2 || !toNumber(w[1], p.value)) {
        fail("'" + p.kind + "' needs its " + rule->valueName);
        continue;
      }
      i = 2;
      bool angle = std::string(rule->valueName) == "angle";
      // An angle may be negative but not 0, as in "curve -90"; any other value must be above 0.
      if (angle ? (p.value == 0 || std::fabs(p.value) > 360) : p.value <= 0) {
        fail("'" + p.kind + "' " + rule->valueName + " out of range");
        continue;
      }
      if (!valueRange(p.kind).contains(p.value)) {
        fail("'" + p.kind + "' " + rule->valueName + " out of range (" + valueRange(p.kind).text() +
             ")");
        continue;
      }
    }
    bool ok = true;
    // Options come as key and number pairs. A repeated key passes, and its last number wins.
    for (; i < w.size(); i += 2) {
      double v = 0;
      if (!rule->keys.count(w[i])) {
        fail("unknown option '" + w[i] + "' for " + p.kind);
        ok = false;
        break;
      }
      if (i + 1 >= w.size() || !toNumber(w[i + 1], v)) {
        fail("'" + w[i] + "' needs a number");
        ok = false;
        break;
      }
      // The other keys are signed. Only catch may be 0 here.
      bool positive = w[i] == "r" || w[i] == "w" || w[i] == "catch" || w[i] == "shift";
      if (positive && v <= 0 && !(w[i] == "catch" && v == 0)) {
        fail("'" + w[i] + "' must be positive");
        ok = false;
        break;
      }
      if (!keyRange(w[i]).contains(v)) {
        fail("'" + w[i] + "' out of range (" + keyRange(w[i]).text() + ")");
        ok = false;
        break;
      }
      p.numbers[w[i]] = v;
    }
    if (!ok) continue;
    // Each missing key gets its own error: a bank with neither option reports both r and tilt.
    for (const std::string& key : rule->required) {
      if (!p.numbers.count(key)) {
        fail("'" + p.kind + "' needs '" + key + "'");
        ok = false;
      }
    }
    if (ok && d.pieces.size() >= kMaxPieces) {
      fail("more than " + std::to_string(kMaxPieces) + " pieces");
      break;  // the rest is not read: a description this long is not one of ours
    }
    if (ok) d.pieces.push_back(std::move(p));
  }
  // Checked only when nothing else failed, since a refused finish line would otherwise be reported
  // twice. Errors already in the list when the caller passes it in also suppress it.
  if (errors.empty() && (d.pieces.empty() || d.pieces.back().kind != "finish"))
    errors.push_back({line, "the description must end with 'finish'"});
  return d;
}

// Swaps the first par line for the new time, dropping any comment on that line, or inserts one if
// there is none. The time is rounded to a tenth: 83.26 gives "par 83.3". Every line of the result
// ends in a newline, even if the text's last one did not.
std::string withPar(const std::string& text, double seconds) {
  char parLine[64];
  std::snprintf(parLine, sizeof parLine, "par %.1f", seconds);
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  bool replaced = false;
  for (std::string& l : lines) {
    std::vector<std::string> w = words(stripComment(l));
    if (!w.empty() && w[0] == "par") {
      l = parLine;
      replaced = true;
      break;
    }
  }
  if (!replaced) {
    // Goes below the opening block of lines that start with '#': after two such lines it becomes
    // the third line. A blank line ends the block.
    std::size_t at = 0;
    while (at < lines.size() && !lines[at].empty() && lines[at][0] == '#') ++at;
    lines.insert(lines.begin() + static_cast<long>(at), parLine);
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

}  // namespace levels
