/*
 * Computes the particles of an effect directly from its age, without stepping a simulation.
 * evaluate looks up the effect's recipe, works out for each particle slot how long ago it was
 * born, and hands that time to emit, which derives direction, speed, flight, size and colour and
 * appends the result. Random values come from hashing the slot, its life cycle and a salt, so the
 * same age gives the same picture again.
 */
#include "frontend/draw/ParticleEffects.h"

#include <algorithm>
#include <cmath>

namespace frontend::particle_effects {

using engine::Vector3;

namespace {

/// How one effect behaves.
struct Recipe {
  const char* name;
  int count;
  /// Seconds each particle lives.
  float life;
  /// Seconds over which a burst's particles are born.
  float spread;
  /// Start speed range, m/s, in a cone of `cone` around `direction` (1: all round).
  float speedMin, speedMax;
  Vector3 direction;
  float cone;
  Vector3 gravity;
  /// Air drag per second (0 none).
  float drag;
  float sizeStart, sizeEnd;
  /// Colours at birth and death; a palette picks one of four birth colours at random.
  float from[4], to[4];
  bool palette;
  bool additive;
};

const Recipe kRecipes[] = {
    {"confetti",
     160,
     3.5f,
     0.15f,
     6,
     14,
     {0, 1, 0},
     0.55f,
     {0, -5, 0},
     1.4f,
     0.22f,
     0.22f,
     {1, 1, 1, 1},
     {1, 1, 1, 0},
     true,
     false},
    {"fireworks",
     90,
     1.6f,
     0.0f,
     9,
     12,
     {0, 1, 0},
     1.0f,
     {0, -3, 0},
     1.2f,
     0.5f,
     0.15f,
     {1, 0.9f, 0.5f, 1},
     {1, 0.3f, 0.1f, 0},
     true,
     true},
    {"nitro_flame",
     60,
     0.28f,
     0.0f,
     9,
     14,
     {0, 0, -1},
     0.15f,
     {0, 0.5f, 0},
     0,
     0.35f,
     0.05f,
     {0.4f, 0.7f, 1, 1},
     {1, 0.45f, 0.1f, 0},
     false,
     true},
    {"crate",
     28,
     1.6f,
     0.05f,
     3,
     8,
     {0, 1, 0},
     0.8f,
     {0, -9.81f, 0},
     0.2f,
     0.3f,
     0.22f,
     {0.7f, 0.5f, 0.25f, 1},
     {0.55f, 0.38f, 0.18f, 0},
     false,
     false},
    {"blast",
     70,
     1.4f,
     0.1f,
     4,
     11,
     {0, 1, 0},
     1.0f,
     {0, 1.5f, 0},
     2.0f,
     1.0f,
     3.5f,
     {1, 0.75f, 0.25f, 1},
     {0.25f, 0.2f, 0.2f, 0},
     false,
     true},
    {"sparkle",
     40,
     0.9f,
     0.1f,
     1.5f,
     4,
     {0, 1, 0},
     1.0f,
     {0, -1, 0},
     0.8f,
     0.25f,
     0.05f,
     {1, 0.95f, 0.5f, 1},
     {1, 0.8f, 0.2f, 0},
     false,
     true},
};

const Recipe& recipeOf(const std::string& effect) {
  for (const Recipe& r : kRecipes)
    if (effect == r.name) return r;
  // The fallback is "sparkle", found by its position, so reordering or inserting recipes before it
  // changes what unknown names show.
  return kRecipes[5];
}

float random01(unsigned index, unsigned cycle, unsigned salt) {
  // Unsigned arithmetic wraps by definition, which the mixing relies on. Each use passes its own
  // salt, so that a particle's speed, for example, is not tied to its spin.
  unsigned h = index * 747796405u + cycle * 2891336453u + salt * 277803737u + 12345u;
  h = ((h >> ((h >> 28) + 4)) ^ h) * 277803737u;
  h = (h >> 22) ^ h;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

Vector3 directionIn(const Recipe& r, unsigned index, unsigned cycle) {
  // A direction within the cone: cone 1 covers the whole sphere.
  float u = random01(index, cycle, 1), v = random01(index, cycle, 2);
  // Picking the cosine evenly spreads directions evenly over the sphere's area. Cone 1 gives
  // cosines from 1 to -1, the whole sphere; cone 0.15 gives 1 to 0.7, within about 46 degrees of
  // the axis.
  float cosTheta = 1 - u * 2 * r.cone;
  float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  float phi = v * 6.2831853f;
  Vector3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  Vector3 axis = r.direction.normalized();
  // Turn the +Y cone onto the effect's axis.
  if (axis.y > 0.999f) return local;
  // Close to straight up or down the cross product with up shrinks to nothing and gives no side
  // axis, so both cases are answered before it: up needs no turn, down only a flip of y.
  if (axis.y < -0.999f) return {local.x, -local.y, local.z};
  Vector3 side = Vector3::cross(Vector3::up(), axis).normalized();
  Vector3 other = Vector3::cross(axis, side);
  return side * local.x + axis * local.y + other * local.z;
}

/// Where a particle launched at speed v is after t seconds with drag k and gravity g.
Vector3 flight(Vector3 velocity, Vector3 gravity, float drag, float t) {
  // The formula below divides by drag, so zero drag takes the plain ballistic one.
  if (drag <= 0) return velocity * t + gravity * (0.5f * t * t);
  // Integrating the drag gives a launch distance that levels off at speed / drag: confetti thrown
  // at 14 m/s with drag 1.4 gets at most 10 m from its launch speed, however long it flies.
  float fade = (1 - std::exp(-drag * t)) / drag;
  return velocity * fade + gravity * ((t - fade) / drag);
}

const float kPalette[4][3] = {
    {1, 0.2f, 0.25f}, {0.2f, 0.6f, 1}, {1, 0.85f, 0.1f}, {0.3f, 0.9f, 0.4f}};

void emit(const Recipe& r, unsigned index, unsigned cycle, float t, Vector3 origin,
          std::vector<Particle>& out) {
  // Drops slots not yet born or already dead, so callers may pass any time without checking it.
  if (t < 0 || t >= r.life) return;
  float k = t / r.life;
  float speed = r.speedMin + (r.speedMax - r.speedMin) * random01(index, cycle, 3);
  Vector3 velocity = directionIn(r, index, cycle) * speed;
  Particle p;
  p.position = origin + flight(velocity, r.gravity, r.drag, t);
  p.size = r.sizeStart + (r.sizeEnd - r.sizeStart) * k;
  // A random starting angle plus a steady turn of -4 to 4 radians per second.
  p.spin = random01(index, cycle, 4) * 6.28f + t * (random01(index, cycle, 5) * 8 - 4);
  float from[3] = {r.from[0], r.from[1], r.from[2]};
  if (r.palette) {
    // Replaces only the birth colour; the particle still fades to the recipe's own end colour, and
    // its alpha comes from the recipe.
    const float* c = kPalette[index % 4];
    from[0] = c[0], from[1] = c[1], from[2] = c[2];
  }
  p.r = from[0] + (r.to[0] - from[0]) * k;
  p.g = from[1] + (r.to[1] - from[1]) * k;
  p.b = from[2] + (r.to[2] - from[2]) * k;
  p.a = r.from[3] + (r.to[3] - r.from[3]) * k;
  out.push_back(p);
}

}  // namespace

bool isAdditive(const std::string& effect) {
  return recipeOf(effect).additive;
}

bool isFinished(const std::string& effect, float age) {
  const Recipe& r = recipeOf(effect);
  // The last particle may be born as late as spread and then lives its full life: confetti ends at
  // 0.15 + 3.5 = 3.65 s.
  return age >= r.spread + r.life;
}

void evaluate(const std::string& effect, float age, bool loop, std::vector<Particle>& out) {
  const Recipe& r = recipeOf(effect);
  if (age < 0) return;
  bool fireworks = effect == "fireworks";
  if (!loop) {
    for (int i = 0; i < r.count; ++i) {
      float born = r.spread * random01(static_cast<unsigned>(i), 0, 7);
      emit(r, static_cast<unsigned>(i), 0, age - born, {}, out);
    }
    return;
  }
  if (fireworks) {
    // Shells bursting one after another, each at its own height and colour.
    const float every = 0.7f;
    int latest = static_cast<int>(age / every);
    // A shell's particles live 1.6 s and one starts every 0.7 s, so looking back three shells
    // covers all that can still be seen. At age 2.9 the shells 1 to 4 are 2.2, 1.5, 0.8 and 0.1 s
    // old, and emit drops the first. A longer life or a shorter interval needs a longer look back.
    for (int shell = std::max(0, latest - 3); shell <= latest; ++shell) {
      unsigned cycle = static_cast<unsigned>(shell) + 1;
      Vector3 at((random01(0, cycle, 8) - 0.5f) * 16, random01(0, cycle, 9) * 8,
                 (random01(0, cycle, 10) - 0.5f) * 6);
      float t = age - shell * every;
      for (int i = 0; i < r.count; ++i)
        emit(r, static_cast<unsigned>(i) + cycle, cycle, t, at, out);
    }
    return;
  }
  // A steady stream: particle slot i is reborn every life seconds, staggered.
  for (int i = 0; i < r.count; ++i) {
    // Spreads the births evenly over one life, so after the first life the stream stays at full
    // count. For nitro_flame, slot 30 of 60 starts at 0.14 s; at age 0.5 it has run 0.36 s, which
    // is cycle 1 at 0.08 s.
    float offset = r.life * static_cast<float>(i) / static_cast<float>(r.count);
    if (age < offset) continue;
    float since = age - offset;
    // The cycle number feeds the hash, so a slot reborn flies differently from its previous life.
    unsigned cycle = static_cast<unsigned>(since / r.life);
    emit(r, static_cast<unsigned>(i), cycle, since - static_cast<float>(cycle) * r.life, {}, out);
  }
}

}  // namespace frontend::particle_effects
