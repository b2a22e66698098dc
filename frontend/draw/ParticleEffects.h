#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace frontend {

/// One particle as drawn: where it is in the effect's own frame, its size and colour.
struct Particle {
  engine::Vector3 position;
  /// Edge length of its square, m.
  float size = 0;
  /// Turn of its square on screen, radians.
  float spin = 0;
  float r = 1, g = 1, b = 1, a = 1;
};

/// The built-in particle effects. A particle's whole life is a function of the effect's
/// age, so nothing is kept between frames and a paused game shows a still picture.
namespace particle_effects {

/// Light adds up (flames, sparks); otherwise particles are blended over (smoke, confetti).
bool isAdditive(const std::string& effect);
/// Appends the particles alive at `age` seconds; looping effects keep emitting. Unknown
/// effects show a small sparkle.
void evaluate(const std::string& effect, float age, bool loop, std::vector<Particle>& out);
/// Whether a one-shot effect has ended by `age`.
bool isFinished(const std::string& effect, float age);

}  // namespace particle_effects
}  // namespace frontend
