#include "tools/levels/model/RoadMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace levels {

namespace {

// The finish's join may climb or fall a little where the two ends differ in height; this
// much grade still reads as level road to a driver.
constexpr double kLevelGrade = 0.01;
// A step that turns by less than this is straight, degrees.
constexpr double kStraightTurn = 1e-3;

/// Whether the step into sample k is plain as far as its own road goes (the placements near
/// it are looked at apart).
bool plainStep(const LevelDescription& level, const std::vector<Sample>& s, std::size_t k) {
  const Sample &a = s[k - 1], &b = s[k];
  if (!b.road || b.lifted || b.loop || a.loop || b.piece < 0 ||
      b.piece >= static_cast<int>(level.pieces.size()))
    return false;
  if (a.width != b.width) return false;
  const PieceSpec& p = level.pieces[static_cast<std::size_t>(b.piece)];
  if (p.kind == "straight") return p.number("rise", 0) == 0;
  if (p.kind != "finish") return false;
  double run = (b.p - a.p).planLength();
  bool level_ = run > 0 && std::fabs(b.p.y - a.p.y) <= kLevelGrade * run;
  return level_ && std::fabs(wrapDegrees(b.yaw - a.yaw)) < kStraightTurn;
}

/// The stretches along the line that placements keep from being plain: each one's spot, a
/// stunt zone from its start to its end, widened by kPlainClearance either way.
std::vector<std::pair<double, double>> busyStretches(const TrackLayout& track) {
  std::vector<std::pair<double, double>> out;
  const std::vector<PlacedItem>& items = track.items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PlacedItem& it = items[i];
    if (it.placement.what == "pillar") continue;
    double from = it.s, to = it.s;
    // A stunt zone is laid out as its start and its end, one after the other.
    if (it.placement.what == "stunt" && i + 1 < items.size() &&
        items[i + 1].placement.line == it.placement.line &&
        items[i + 1].placement.what == "stunt") {
      to = items[i + 1].s;
      ++i;
    }
    out.push_back({from - kPlainClearance, to + kPlainClearance});
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

int lineOf(const LevelDescription& level, int piece) {
  return piece >= 0 && piece < static_cast<int>(level.pieces.size()) ? level.pieces[piece].line : 0;
}

PlainStretch PlainRoad::longest() const {
  PlainStretch best;
  for (const PlainStretch& p : stretches)
    if (p.length() > best.length()) best = p;
  return best;
}

PlainRoad measurePlainRoad(const LevelDescription& level, const TrackLayout& track) {
  PlainRoad out;
  const std::vector<Sample>& s = track.samples;
  if (s.size() < 2) return out;
  out.toFinish = track.finishAt >= 0 ? track.finishAt : track.length();
  std::vector<std::pair<double, double>> busy = busyStretches(track);
  std::size_t nextBusy = 0;
  bool open = false;
  PlainStretch run;
  auto close = [&] {
    if (open && run.length() > 0) {
      out.metres += run.length();
      out.stretches.push_back(run);
    }
    open = false;
  };
  for (std::size_t k = 1; k < s.size() && s[k - 1].s < out.toFinish; ++k) {
    double from = s[k - 1].s, to = std::min(s[k].s, out.toFinish);
    bool plain = plainStep(level, s, k);
    // Steps are about a metre: one is plain only if no busy stretch touches it.
    while (nextBusy < busy.size() && busy[nextBusy].second < from) ++nextBusy;
    for (std::size_t b = nextBusy; plain && b < busy.size() && busy[b].first < to; ++b)
      plain = busy[b].second < from;
    if (!plain) {
      close();
      continue;
    }
    int line = lineOf(level, s[k].piece);
    if (!open) {
      run = {from, to, line, line};
      open = true;
    } else {
      run.to = to;
      run.lastLine = line;
    }
  }
  close();
  return out;
}

std::string SetPiece::label() const {
  char text[64];
  if (kind == "jump")
    std::snprintf(text, sizeof text, "jump %.0fm", length);
  else if (kind == "drop")
    std::snprintf(text, sizeof text, "drop %.0fm", fall);
  else if (kind == "bank")
    std::snprintf(text, sizeof text, "bank %.0f", tilt);
  else
    return kind;
  return text;
}

std::vector<SetPiece> findSetPieces(const LevelDescription& level, const TrackLayout& track) {
  std::vector<SetPiece> out;
  const std::vector<Sample>& s = track.samples;
  auto add = [&](const char* kind, std::size_t first, std::size_t last, int piece) {
    SetPiece p;
    p.kind = kind;
    p.at = s[first].s;
    p.till = s[last].s;
    p.where = s[first].p;
    p.end = s[last].p;
    p.line = lineOf(level, piece);
    out.push_back(p);
    return &out.back();
  };
  // Walk the pieces by the samples they laid: [first, last], first being the sample the
  // piece starts from.
  for (std::size_t k = 1; k < s.size();) {
    int piece = s[k].piece;
    std::size_t last = k;
    while (last + 1 < s.size() && s[last + 1].piece == piece) ++last;
    std::size_t first = k - 1;
    k = last + 1;
    if (piece < 0 || piece >= static_cast<int>(level.pieces.size())) continue;
    const PieceSpec& spec = level.pieces[static_cast<std::size_t>(piece)];
    double fall = s[first].p.y - s[last].p.y;
    double across = (s[last].p - s[first].p).planLength();
    if (spec.kind == "gap") {
      if (across >= kJumpGap) add("jump", first, last, piece)->length = across;
      if (fall >= kDropFall) {
        SetPiece* d = add("drop", first, last, piece);
        d->length = across;
        d->fall = fall;
      }
    } else if (spec.kind == "lift") {
      add("lift", first, last, piece);
    } else if (spec.kind == "loop") {
      add("loop", first, last, piece);
    } else if (spec.kind == "bank") {
      double tilt = std::fabs(spec.number("tilt", 0));
      if (tilt >= kBankTilt) add("bank", first, last, piece)->tilt = tilt;
    } else if (spec.kind != "finish" && fall >= kDropFall && fall >= kDropGrade * across) {
      // Road that runs down onto a lower level; the finish's own join only meets the
      // finish's height and is not designed.
      SetPiece* d = add("drop", first, last, piece);
      d->length = across;
      d->fall = fall;
    }
  }
  return out;
}

}  // namespace levels
