// `draw`: pictures of the levels: a top-down and a side view of each, and one overview sheet
// per mode, as PNG files.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tools/levels/DrawCanvas.h"
#include "tools/levels/LevelTool.h"
#include "tools/levels/model/LevelNames.h"
#include "tools/levels/model/LevelSet.h"
#include "tools/levels/model/RoadMeasures.h"

namespace levels {

namespace {

constexpr Rgb kSky{24, 28, 40}, kGrid{40, 46, 62}, kRoad{200, 200, 205}, kRoute{90, 160, 255},
    kGapLine{255, 70, 60}, kFloor{150, 40, 40}, kStart{60, 220, 90}, kFinish{255, 255, 255},
    kLabel{230, 230, 230}, kLift{255, 170, 255};

Rgb itemColour(const std::string& what) {
  if (what == "nitro") return {40, 230, 255};
  if (what == "flag") return {255, 220, 40};
  if (what == "box") return {170, 110, 60};
  if (what == "enemy") return {255, 40, 40};
  if (what == "spikes") return {230, 60, 230};
  if (what == "obstacle") return {255, 140, 30};
  if (what == "stunt") return {160, 100, 255};
  if (what == "caron") return {120, 255, 120};
  return {200, 200, 120};
}

Rgb setPieceColour(const std::string& kind) {
  if (kind == "jump") return {255, 200, 0};
  if (kind == "drop") return {0, 220, 200};
  if (kind == "lift") return kLift;
  if (kind == "loop") return {120, 255, 60};
  return {255, 120, 200};  // bank
}

/// A picture's box of pixels, for keeping labels apart.
struct Box {
  int x0, y0, x1, y1;
  bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

/// A set piece's mark: a band along its stretch of road (`path`, in pixels), a ring at its
/// start and its label beside, set clear of the labels already drawn where there is room,
/// so the sheets show at a glance where a level asks something of the driver.
void markSetPiece(DrawCanvas& c, const SetPiece& p,
                  const std::vector<std::pair<double, double>>& path, double ring, int textScale,
                  bool aboveFirst, std::vector<Box>& labels) {
  if (path.empty()) return;
  Rgb colour = setPieceColour(p.kind);
  for (std::size_t i = 1; i < path.size(); ++i)
    c.line(path[i - 1].first, path[i - 1].second, path[i].first, path[i].second,
           std::max(2.0, ring * 0.8), colour);
  auto [x, y] = path.front();
  c.disc(x, y, ring, colour);
  c.disc(x, y, ring * 0.55, kSky);
  std::string words = p.label();
  int w = static_cast<int>(words.size()) * 6 * textScale, h = 10 * textScale;
  int gap = std::max(static_cast<int>(ring), h / 2) + 2;
  // Beside the ring first, or above it where the band runs off to the right (the side view).
  const int beside[][2] = {{gap, -h / 2}, {-gap - w, -h / 2}};
  const int over[][2] = {
      {-w / 2, -gap - h}, {-w / 2, gap}, {-w / 2, -gap - 2 * h - 2}, {-w / 2, gap + h + 2}};
  std::vector<std::array<int, 2>> spots;
  if (!aboveFirst)
    for (const auto& s : beside) spots.push_back({s[0], s[1]});
  for (const auto& s : over) spots.push_back({s[0], s[1]});
  if (aboveFirst)
    for (const auto& s : beside) spots.push_back({s[0], s[1]});
  Box at{};
  bool clear = false;
  for (const auto& spot : spots) {
    at = {static_cast<int>(x) + spot[0], static_cast<int>(y) + spot[1], 0, 0};
    at.x1 = at.x0 + w;
    at.y1 = at.y0 + h;
    clear = std::none_of(labels.begin(), labels.end(), [&](const Box& b) { return b.meets(at); });
    if (clear) break;
  }
  if (!clear)
    at = {static_cast<int>(x) + gap, static_cast<int>(y) - h / 2, static_cast<int>(x) + gap + w,
          static_cast<int>(y) + h / 2};
  labels.push_back(at);
  c.text(at.x0, at.y0, words, colour, textScale);
}

/// The samples from one distance along the line to another.
template <class Project>
std::vector<std::pair<double, double>> pathAlong(const TrackLayout& t, double from, double to,
                                                 Project project) {
  std::vector<std::pair<double, double>> out;
  for (const Sample& s : t.samples)
    if (s.s >= from - 1e-6 && s.s <= to + 1e-6) out.push_back(project(s));
  return out;
}

/// Fits a span of world metres (a across, b up) into a box of pixels, keeping the aspect
/// and centring it.
struct View {
  double minA = 0, minB = 0, scale = 1;
};

// Uses the smaller of the two scales, so that both spans fit, and halves the room left on the
// other axis to centre it. Spans of 500 by 200 in a box of 1000 by 1000 with margin 33 have 934
// pixels each way: the scales are 1.868 and 4.67, so 1.868 is taken, the height shows 500 metres,
// and minB lies 150 below bLow. A span counts as at least 1 metre, which avoids a division by zero
// for a single point.
View fit(double aLow, double aHigh, double bLow, double bHigh, int width, int height, int margin) {
  double spanA = std::max(aHigh - aLow, 1.0), spanB = std::max(bHigh - bLow, 1.0);
  double room = width - 2.0 * margin, roomUp = height - 2.0 * margin;
  View v;
  v.scale = std::min(room / spanA, roomUp / spanB);
  v.minA = aLow - (room / v.scale - spanA) / 2;
  v.minB = bLow - (roomUp / v.scale - spanB) / 2;
  return v;
}

// Starts inside out, with lo above hi, so that the first value added sets both ends. Until then
// the two do not form a range.
struct Bounds {
  double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
  void add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

/// The top-down view of a level inside the box (x, y, w, h) of the picture.
void drawTopDown(DrawCanvas& c, const LoadedLevel& level, int x, int y, int w, int h, bool labels) {
  const TrackLayout& t = level.track;
  Bounds bx, bz;
  for (const Sample& s : t.samples) {
    bx.add(s.p.x);
    bz.add(s.p.z);
  }
  bx.add(level.target.finish.x);
  bz.add(level.target.finish.z);
  int margin = std::max(8, std::min(w, h) / 30);
  View v = fit(bx.lo, bx.hi, bz.lo, bz.hi, w, h, margin);
  // Picture y grows down; world z grows up the picture.
  auto X = [&](double wx) { return x + margin + (wx - v.minA) * v.scale; };
  auto Y = [&](double wz) { return y + h - margin - (wz - v.minB) * v.scale; };
  // A 100 m grid.
  for (double gx = std::ceil(v.minA / 100) * 100; X(gx) < x + w; gx += 100)
    c.line(X(gx), y, X(gx), y + h - 1, 1, kGrid);
  for (double gz = std::ceil(v.minB / 100) * 100; Y(gz) > y; gz += 100)
    c.line(x, Y(gz), x + w - 1, Y(gz), 1, kGrid);
  for (size_t i = 1; i < t.samples.size(); ++i) {
    const Sample &a = t.samples[i - 1], &b = t.samples[i];
    if (b.road)
      c.line(X(a.p.x), Y(a.p.z), X(b.p.x), Y(b.p.z), std::max(1.5, b.width * v.scale), kRoad);
  }
  for (const Gap& g : t.gaps)
    c.line(X(g.from.x), Y(g.from.z), X(g.to.x), Y(g.to.z), std::max(1.5, g.width * v.scale / 3),
           kGapLine);
  // The drivers' route over the road.
  std::vector<Vec3> route = routePoints(t);
  for (size_t i = 1; i < route.size(); ++i)
    c.line(X(route[i - 1].x), Y(route[i - 1].z), X(route[i].x), Y(route[i].z), 1, kRoute);
  double mark = std::max(2.0, std::min(w, h) / 120.0);
  for (const Lift& l : t.lifts) c.disc(X(l.at.x), Y(l.at.z), mark * 1.6, kLift);
  for (const PlacedItem& item : t.items)
    c.disc(X(item.position.x), Y(item.position.z), mark, itemColour(item.placement.what));
  std::vector<Box> placed;
  for (const SetPiece& p : findSetPieces(level.description, t)) {
    auto plan = [&](const Sample& s) { return std::make_pair(X(s.p.x), Y(s.p.z)); };
    markSetPiece(c, p, pathAlong(t, p.at, p.till, plan), mark * 2.2, std::max(1, w / 500), false,
                 placed);
  }
  if (!t.samples.empty())
    c.disc(X(t.samples.front().p.x), Y(t.samples.front().p.z), mark * 2, kStart);
  c.disc(X(level.target.finish.x), Y(level.target.finish.z), mark * 2, kFinish);
  if (labels) {
    int scale = std::max(1, w / 300);
    c.text(x + 6, y + 6, level.target.name, kLabel, scale);
  }
}

/// The side view: height against distance along the road, with the fail volume's top.
void drawSide(DrawCanvas& c, const LoadedLevel& level) {
  const TrackLayout& t = level.track;
  Bounds bs, by;
  bs.add(0);
  bs.add(std::max(t.length(), 1.0));
  for (const Sample& s : t.samples) by.add(s.p.y);
  double roadLow = by.lo, roadHigh = by.hi;
  // A fail volume far below the road would flatten the road to a line: it is then drawn at
  // the bottom edge, and the caption gives its height.
  bool floorInView = level.target.floor > roadLow - std::max(40.0, roadHigh - roadLow);
  if (floorInView) by.add(level.target.floor);
  int margin = 24;
  int w = c.width(), h = c.height();
  double sx = (w - 2.0 * margin) / std::max(bs.hi - bs.lo, 1.0);
  double sy = (h - 2.0 * margin) / std::max(by.hi - by.lo + 15, 1.0);
  auto X = [&](double s) { return margin + s * sx; };
  auto Y = [&](double wy) { return h - margin - (wy - (by.lo - 5)) * sy; };
  double floorY = floorInView ? Y(level.target.floor) : h - margin / 2.0;
  c.line(X(0), floorY, X(bs.hi), floorY, 2, kFloor);
  for (size_t i = 1; i < t.samples.size(); ++i) {
    const Sample &a = t.samples[i - 1], &b = t.samples[i];
    c.line(X(a.s), Y(a.p.y), X(b.s), Y(b.p.y), b.road ? 3 : 1.5,
           b.road ? kRoad : (b.lifted ? kLift : kGapLine));
  }
  // Items stand at the distance of the nearest road sample.
  for (const PlacedItem& item : t.items) {
    double best = std::numeric_limits<double>::max(), at = 0;
    for (const Sample& s : t.samples) {
      double d = (s.p - item.roadPoint).length();
      if (d < best) {
        best = d;
        at = s.s;
      }
    }
    c.disc(X(at), Y(item.position.y), 3, itemColour(item.placement.what));
  }
  // Set pieces are marked a little above the road, their labels kept apart and off the
  // caption.
  std::vector<Box> labels{{0, 0, w, 30}};
  for (const SetPiece& p : findSetPieces(level.description, t)) {
    auto profile = [&](const Sample& s) { return std::make_pair(X(s.s), Y(s.p.y) - 12); };
    markSetPiece(c, p, pathAlong(t, p.at, p.till, profile), 6, 2, true, labels);
  }
  char caption[160];
  std::snprintf(caption, sizeof caption,
                "%s  %.0f m  height %.0f to %.0f m  fail volume top %.0f m",
                level.target.name.c_str(), t.length(), roadLow, roadHigh, level.target.floor);
  c.text(8, 8, caption, kLabel, 2);
}

bool save(const DrawCanvas& c, const std::filesystem::path& file, int& written) {
  std::string why;
  if (!c.writePng(file, &why)) {
    std::fprintf(stderr, "skyway-levels: %s\n", why.c_str());
    return false;
  }
  ++written;
  return true;
}

}  // namespace

int runDraw(Args args) {
  std::string root = takeOption(args, "root", defaultRoot());
  std::filesystem::path out = takeOption(args, "out", "build/level-pictures");
  LevelSet set;
  std::string why;
  if (!loadLevels(root, args, set, &why)) {
    std::fprintf(stderr, "skyway-levels: %s\n", why.c_str());
    return 2;
  }
  // With an error code the call does not throw. The test after it decides, and it also accepts a
  // folder that was already there.
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!std::filesystem::is_directory(out)) {
    std::fprintf(stderr, "skyway-levels: cannot make the folder %s\n", out.string().c_str());
    return 1;
  }
  int written = 0;
  bool ok = true;
  for (const LoadedLevel& level : set.levels) {
    if (level.track.samples.empty()) {
      std::fprintf(stderr, "skyway-levels: %s has no road to draw\n", level.target.name.c_str());
      ok = false;
      continue;
    }
    DrawCanvas top(1000, 1000, kSky);
    drawTopDown(top, level, 0, 0, 1000, 1000, true);
    // &= does not short-circuit, so save runs whatever ok holds: a picture that fails does not
    // stop the rest, it only turns the exit status to 1.
    ok &= save(top, out / (level.target.name + "-top.png"), written);
    DrawCanvas side(1600, 500, kSky);
    drawSide(side, level);
    ok &= save(side, out / (level.target.name + "-side.png"), written);
  }
  // One sheet per mode with every level drawn of it, in list order.
  constexpr int kCell = 320, kColumns = 5;
  for (size_t mode = 0; mode < kModeNames.size(); ++mode) {
    std::vector<const LoadedLevel*> ofMode;
    for (const LoadedLevel& level : set.levels)
      if (level.target.mode == static_cast<int>(mode) && !level.track.samples.empty())
        ofMode.push_back(&level);
    if (ofMode.empty()) continue;
    int columns = std::min<int>(kColumns, static_cast<int>(ofMode.size()));
    // Rounds up: 7 levels give 5 columns and 2 rows, while 3 levels give 3 columns and 1 row, with
    // no empty columns. The 40 pixels added to the sheet's height hold the title.
    int rows = (static_cast<int>(ofMode.size()) + columns - 1) / columns;
    DrawCanvas sheet(columns * kCell, rows * kCell + 40, kSky);
    sheet.text(10, 8, std::string(kModeNames[mode]) + " levels", kLabel, 3);
    for (size_t i = 0; i < ofMode.size(); ++i) {
      // The seventh level, i = 6, lands in column 1 of row 1, with its cell at (320, 360).
      int cx = static_cast<int>(i) % columns * kCell;
      int cy = 40 + static_cast<int>(i) / columns * kCell;
      drawTopDown(sheet, *ofMode[i], cx + 2, cy + 2, kCell - 4, kCell - 4, true);
    }
    ok &= save(sheet, out / (std::string(kModeNames[mode]) + "-sheet.png"), written);
  }
  std::printf("%d pictures in %s\n", written, out.string().c_str());
  return ok ? 0 : 1;
}

}  // namespace levels
