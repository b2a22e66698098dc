#include "frontend/draw/SlabJoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace frontend::slab_joints {

using engine::Vector3;

namespace {

/// How far apart two top centre lines may pass and still be one road, m. The level tool
/// makes them cross exactly; this is what the scene file's rounding leaves.
constexpr float kLineMiss = 0.03f;
/// How far apart the two boxes' own corners on the shared end may lie, m: where a bank
/// comes in or goes out, each box leans a degree or two more than the one before, which
/// lifts one edge of the end a few centimetres above its neighbour's; more is not one road.
constexpr float kCornerMiss = 0.35f;
/// How far back from a box's end the joint may lie, m (the boxes' overlap is less).
constexpr float kReach = 3.0f;
/// How far a shared end may cut past a box's own end, m.
constexpr float kPastEnd = 0.5f;
/// Boxes whose directions or tops turn more than this (cosine of 30 degrees) are not
/// one road.
constexpr float kMostTurn = 0.866f;
/// Below this (the square of the sine of half a degree) two directions are taken as one.
constexpr float kNearlyParallel = 7.6e-5f;
/// Below this (the sine of six degrees, squared) a crossing may be lost in rounding.
constexpr float kShallow = 0.011f;
/// Ends nearer than this are looked at as a pair, m (the size of the search grid).
constexpr float kCell = 4.0f;

float dot(Vector3 a, Vector3 b) {
  return Vector3::dot(a, b);
}

Vector3 endTop(const Block& k, int end) {
  float s = end ? 1.0f : -1.0f;
  return k.centre + k.axis[2] * (s * k.half.z) + k.axis[1] * k.half.y;
}

/// Where a long edge of the box, [x side][y side], meets the plane through `at` across
/// `normal`; false when it meets it too far from the box.
bool edgeHit(const Block& k, int sx, int sy, Vector3 at, Vector3 normal, Vector3& hit) {
  Vector3 start = k.centre + k.axis[0] * ((sx ? 1.0f : -1.0f) * k.half.x) +
                  k.axis[1] * ((sy ? 1.0f : -1.0f) * k.half.y);
  float across = dot(k.axis[2], normal);
  if (std::fabs(across) < 0.5f) return false;
  float t = dot(at - start, normal) / across;
  if (std::fabs(t) > k.half.z + kPastEnd) return false;
  hit = start + k.axis[2] * t;
  return true;
}

struct Candidate {
  float miss = 0, score = 0;
  int a = 0, endA = 0, b = 0, endB = 0;
  End atA, atB;
};

/// Whether end `ea` of box a and end `eb` of box b continue one another, and if so where
/// they meet.
bool meet(const std::vector<Block>& blocks, int ia, int ea, int ib, int eb, Candidate& out) {
  const Block& a = blocks[static_cast<size_t>(ia)];
  const Block& b = blocks[static_cast<size_t>(ib)];
  if (std::fabs(a.half.x - b.half.x) > 1e-3f || std::fabs(a.half.y - b.half.y) > 1e-3f)
    return false;
  // Both lines run from a toward b.
  Vector3 da = a.axis[2] * (ea ? 1.0f : -1.0f);
  Vector3 db = b.axis[2] * (eb ? -1.0f : 1.0f);
  if (dot(da, db) < kMostTurn || dot(a.axis[1], b.axis[1]) < kMostTurn) return false;
  Vector3 pa = endTop(a, ea), pb = endTop(b, eb);
  // The level tool lays each box on a little past the next one's start.
  if (dot(pa - pb, da) < -0.01f) return false;
  Vector3 w = pa - pb;
  float c = dot(da, db);
  float parallel = 1 - c * c;
  Vector3 joint;
  if (parallel < kNearlyParallel) {
    // Nearly one straight line, where the crossing point is lost in rounding: the joint is
    // halfway through the overlap.
    joint = (pa + pb) * 0.5f;
    Vector3 fromA = joint - pa, fromB = joint - pb;
    if ((fromA - da * dot(fromA, da)).magnitude() > kLineMiss ||
        (fromB - db * dot(fromB, db)).magnitude() > kLineMiss)
      return false;
  } else {
    float d = dot(da, w), e = dot(db, w);
    Vector3 qa = pa + da * ((c * e - d) / parallel);
    Vector3 qb = pb + db * ((e - c * d) / parallel);
    if ((qa - qb).magnitude() > kLineMiss) return false;
    joint = (qa + qb) * 0.5f;
  }
  // The joint lies where both boxes are, a before it and b after, near the ends that meet.
  auto fits = [&] {
    float backA = dot(pa - joint, da), backB = dot(joint - pb, db);
    return backA >= -0.01f && backB >= -0.01f && backA <= std::min(a.half.z, kReach) &&
           backB <= std::min(b.half.z, kReach);
  };
  if (!fits()) {
    // Scene files keep centimetres and hundredths of a degree: where two lines meet at a
    // shallow angle that rounding moves their crossing along them, out of the overlap.
    if (parallel > kShallow) return false;
    joint = (pa + pb) * 0.5f;
    if (!fits()) return false;
  }
  if (dot(a.centre - joint, da) >= 0 || dot(b.centre - joint, db) <= 0) return false;
  Vector3 mitre = (da + db).normalized();
  int flipX = dot(a.axis[0], b.axis[0]) < 0 ? 1 : 0;
  out = {};
  for (int sx = 0; sx < 2; ++sx) {
    for (int sy = 0; sy < 2; ++sy) {
      int bx = sx ^ flipX;
      Vector3 ha, hb;
      if (!edgeHit(a, sx, sy, joint, mitre, ha) || !edgeHit(b, bx, sy, joint, mitre, hb))
        return false;
      out.miss = std::max(out.miss, (ha - hb).magnitude());
      Vector3 shared = (ha + hb) * 0.5f;
      out.atA.corner[sx][sy] = shared;
      out.atB.corner[bx][sy] = shared;
    }
  }
  if (out.miss > kCornerMiss) return false;
  // Past a short box (round a tight loop, between two bends) the boxes on either side of it
  // may also reach past each other: the nearest box is the neighbour.
  out.score = out.miss + (a.centre - b.centre).magnitude();
  out.a = ia, out.endA = ea, out.b = ib, out.endB = eb;
  out.atA.joined = out.atB.joined = true;
  out.atA.other = ib, out.atB.other = ia;
  out.atA.joint = out.atB.joint = joint;
  return true;
}

std::int64_t cellKey(int x, int y, int z) {
  auto part = [](int v) { return static_cast<std::int64_t>(v) & 0x1FFFFF; };
  return (part(x) << 42) | (part(y) << 21) | part(z);
}

int cellOf(float v) {
  return static_cast<int>(std::floor(v / kCell));
}

}  // namespace

std::vector<std::array<End, 2>> find(const std::vector<Block>& blocks) {
  std::vector<std::array<End, 2>> ends(blocks.size());
  std::unordered_map<std::int64_t, std::vector<int>> grid;  // end = block * 2 + side
  for (size_t k = 0; k < blocks.size(); ++k) {
    for (int e = 0; e < 2; ++e) {
      Vector3 p = endTop(blocks[k], e);
      grid[cellKey(cellOf(p.x), cellOf(p.y), cellOf(p.z))].push_back(static_cast<int>(k) * 2 + e);
    }
  }
  std::vector<Candidate> found;
  for (size_t k = 0; k < blocks.size(); ++k) {
    for (int e = 0; e < 2; ++e) {
      Vector3 p = endTop(blocks[k], e);
      int cx = cellOf(p.x), cy = cellOf(p.y), cz = cellOf(p.z);
      for (int x = cx - 1; x <= cx + 1; ++x)
        for (int y = cy - 1; y <= cy + 1; ++y)
          for (int z = cz - 1; z <= cz + 1; ++z) {
            auto at = grid.find(cellKey(x, y, z));
            if (at == grid.end()) continue;
            for (int other : at->second) {
              int ob = other / 2, oe = other % 2;
              // Each pair once, from its lower-numbered box.
              if (ob <= static_cast<int>(k)) continue;
              Candidate c;
              if (meet(blocks, static_cast<int>(k), e, ob, oe, c)) found.push_back(c);
            }
          }
    }
  }
  // The closest fits first; an end meets one other end at most.
  std::sort(found.begin(), found.end(),
            [](const Candidate& x, const Candidate& y) { return x.score < y.score; });
  for (const Candidate& c : found) {
    End& atA = ends[static_cast<size_t>(c.a)][static_cast<size_t>(c.endA)];
    End& atB = ends[static_cast<size_t>(c.b)][static_cast<size_t>(c.endB)];
    if (atA.joined || atB.joined) continue;
    atA = c.atA;
    atB = c.atB;
  }
  // A box too short for both its cuts keeps its own ends (and so do its neighbours there).
  for (size_t k = 0; k < blocks.size(); ++k) {
    if (!ends[k][0].joined || !ends[k][1].joined) continue;
    bool crossed = false;
    for (int sx = 0; sx < 2; ++sx)
      for (int sy = 0; sy < 2; ++sy)
        crossed |=
            dot(ends[k][1].corner[sx][sy] - ends[k][0].corner[sx][sy], blocks[k].axis[2]) < 0.05f;
    if (!crossed) continue;
    for (int e = 0; e < 2; ++e) {
      auto& other = ends[static_cast<size_t>(ends[k][e].other)];
      for (End& back : other)
        if (back.joined && back.other == static_cast<int>(k)) back = End{};
      ends[k][e] = End{};
    }
  }
  return ends;
}

std::vector<float> textureStarts(const std::vector<Block>& blocks,
                                 const std::vector<std::array<End, 2>>& ends) {
  std::vector<float> start(blocks.size(), 0);
  std::vector<bool> done(blocks.size(), false);
  // The box a box's z+ end runs on into, when that box runs the same way.
  auto next = [&](size_t k) -> int {
    const End& front = ends[k][1];
    if (!front.joined) return -1;
    size_t o = static_cast<size_t>(front.other);
    if (!ends[o][0].joined || ends[o][0].other != static_cast<int>(k)) return -1;
    return static_cast<int>(o);
  };
  auto hasPrevious = [&](size_t k) {
    const End& back = ends[k][0];
    if (!back.joined) return false;
    size_t o = static_cast<size_t>(back.other);
    return ends[o][1].joined && ends[o][1].other == static_cast<int>(k);
  };
  // Chains from their first box; then whatever is left, closed rounds among them.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t first = 0; first < blocks.size(); ++first) {
      if (done[first] || (pass == 0 && hasPrevious(first))) continue;
      done[first] = true;
      for (size_t k = first;;) {
        int o = next(k);
        if (o < 0 || done[static_cast<size_t>(o)]) break;
        const Block& a = blocks[k];
        const Block& b = blocks[static_cast<size_t>(o)];
        Vector3 joint = ends[k][1].joint;
        float along =
            start[k] + dot(joint - a.centre, a.axis[2]) - dot(joint - b.centre, b.axis[2]);
        // The markings repeat every road width: keep the number small.
        float period = std::max(2 * b.half.x, 0.01f);
        start[static_cast<size_t>(o)] = std::fmod(along, period);
        done[static_cast<size_t>(o)] = true;
        k = static_cast<size_t>(o);
      }
    }
  }
  return start;
}

}  // namespace frontend::slab_joints
