/*
 * Draws the built-in textures in code as square RGBA pictures. make picks a painter by name; paint
 * sizes the buffer and calls the painter once per pixel with its integer position and its u, v,
 * and the painter writes the colour through Canvas. Grain and wear come from hash, noise and
 * fractal, which depend only on their arguments, so a name gives the same picture each time.
 */
#include "frontend/draw/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

namespace frontend::procedural {

namespace {

/// A repeatable value noise in 0..1 that tiles over `period` cells.
float hash(int x, int y, int seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               static_cast<unsigned>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps 16 bits, so the result can reach both 0 and 1 exactly.
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float noise(float x, float y, int period, int seed) {
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = x - xi, fy = y - yi;
  // Smooths the fraction so the slope is zero at the cell borders; plain linear blending would
  // show the grid as creases.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int a, int b) {
    // Wraps the cell into 0..period-1 so that the far edge reuses the first cells. The remainder
    // of a negative number is negative in C++, hence the second step: with period 8, cell -1
    // becomes 7.
    return hash(((a % period) + period) % period, ((b % period) + period) % period, seed);
  };
  float top = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * fx;
  float bottom = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * fx;
  return top + (bottom - top) * fy;
}

/// Layers of noise, 0..1.
float fractal(float u, float v, int baseCells, int seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int octave = 0; octave < 4; ++octave) {
    // Each layer has twice the cells and half the weight of the one before: 32 base cells give 32,
    // 64, 128 and 256. The period equals the cell count, so each layer repeats exactly when u or v
    // passes 1.
    int cells = baseCells << octave;
    sum += noise(u * cells, v * cells, cells, seed + octave) * weight;
    total += weight;
    weight *= 0.5f;
  }
  // The weights add up to 0.9375, so dividing by their sum brings the range back to 0..1.
  return sum / total;
}

struct Canvas {
  Picture& picture;
  void set(int x, int y, float r, float g, float b, float a = 1) {
    auto byte = [](float c) {
      // Painters may overshoot 1, as tinted blues do, so the value is clamped before it is rounded
      // to a byte; without that it could wrap to dark.
      return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    std::uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.size + x) * 4];
    p[0] = byte(r), p[1] = byte(g), p[2] = byte(b), p[3] = byte(a);
  }
};

template <class Fn>
void paint(Picture& out, int size, Fn fn) {
  // The size must be set before painting, because Canvas uses it to find a pixel's row.
  out.size = size;
  out.rgba.assign(static_cast<size_t>(size) * size * 4, 255);
  Canvas canvas{out};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples at pixel centres, so u and v never reach 0 or 1: at size 256 the first u is about
      // 0.002.
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      fn(canvas, x, y, u, v);
    }
}

float band(float t, float from, float to) {
  return t >= from && t <= to ? 1.0f : 0.0f;
}

}  // namespace

bool make(const std::string& name, Picture& out) {
  if (name == "white") {
    paint(out, 4, [](Canvas& c, int x, int y, float, float) { c.set(x, y, 1, 1, 1); });
  } else if (name == "road") {
    // Across u: the road's width; v runs along it, one road width per repeat.
    // The outermost strip (u < 0.02, u > 0.98) is plain and light: the slab's sides use it.
    paint(out, 256, [](Canvas& c, int x, int y, float u, float v) {
      float grain = fractal(u, v, 32, 3) * 0.12f + hash(x, y, 9) * 0.08f;
      float asphalt = 0.34f + grain;
      float line = std::max(band(u, 0.035f, 0.06f), band(u, 0.94f, 0.965f));
      // The centre line is painted only over the first 45% of v, so repeating the texture along
      // the road makes dashes.
      line = std::max(line, band(u, 0.49f, 0.51f) * band(v, 0.0f, 0.45f));
      float wear = 0.88f + 0.12f * fractal(u, v, 8, 5);
      float edge = std::max(band(u, 0.0f, 0.02f), band(u, 0.98f, 1.0f));
      // line blends from asphalt at 0 to worn white paint at 1, while the edge strip overrides
      // both.
      float s = edge > 0 ? 0.9f : asphalt + (0.95f * wear - asphalt) * line;
      c.set(x, y, s, s, s * 1.02f);
    });
  } else if (name == "checker") {
    paint(out, 128, [](Canvas& c, int x, int y, float, float) {
      // Squares of 16 pixels give 8 by 8 on this size; the even count keeps the pattern unbroken
      // where copies meet.
      bool on = ((x / 16) + (y / 16)) % 2 == 0;
      float s = on ? 0.95f : 0.08f;
      c.set(x, y, s, s, s);
    });
  } else if (name == "finish") {
    // Lower half white; upper half eight by four checks.
    paint(out, 128, [](Canvas& c, int x, int y, float u, float v) {
      if (v < 0.5f) {
        c.set(x, y, 0.95f, 0.95f, 0.95f);
        return;
      }
      bool on = (static_cast<int>(u * 8) + static_cast<int>((v - 0.5f) * 8)) % 2 == 0;
      float s = on ? 0.95f : 0.06f;
      c.set(x, y, s, s, s);
    });
  } else if (name == "stripes") {
    paint(out, 128, [](Canvas& c, int x, int y, float u, float v) {
      // Equal u + v makes diagonal stripes. The period 0.25 fits a whole number of times into 1,
      // so they line up across repeats.
      bool dark = std::fmod(u + v, 0.25f) < 0.125f;
      float grime = 0.85f + 0.15f * fractal(u, v, 8, 11);
      if (dark)
        c.set(x, y, 0.12f * grime, 0.12f * grime, 0.12f * grime);
      else
        c.set(x, y, 1.0f * grime, 0.95f * grime, 0.95f * grime);
    });
  } else if (name == "carbon") {
    paint(out, 64, [](Canvas& c, int x, int y, float, float) {
      int cx = x / 4, cy = y / 4;
      bool horizontal = (cx + cy) % 2 == 0;
      // Neighbouring 4-pixel cells are shaded across different axes, which gives the woven look.
      // Within a cell the brightness runs 0.18, 0.35, 0.35, 0.18.
      float t = horizontal ? (y % 4) / 3.0f : (x % 4) / 3.0f;
      float s = 0.18f + 0.2f * std::sin(t * 3.14159f);
      c.set(x, y, s, s, s * 1.05f);
    });
  } else if (name == "metal") {
    paint(out, 256, [](Canvas& c, int x, int y, float u, float v) {
      float brushed = 0.8f + 0.12f * noise(u * 4, v * 128, 128, 21) + 0.06f * fractal(u, v, 4, 22);
      // Doubling u and v puts seams at 0 and 0.5, splitting the picture into four panels; the
      // rivets below sit near the corners of each.
      float seam = std::max(band(std::fmod(u * 2, 1.0f), 0.0f, 0.012f),
                            band(std::fmod(v * 2, 1.0f), 0.0f, 0.012f));
      float rivet = 0;
      // The limit is a squared distance, so a rivet's radius is about 0.011, just under 3 pixels.
      for (float cu : {0.04f, 0.46f, 0.54f, 0.96f})
        for (float cv : {0.04f, 0.46f, 0.54f, 0.96f})
          if ((u - cu) * (u - cu) + (v - cv) * (v - cv) < 0.00012f) rivet = 1;
      float s = brushed * (1 - 0.5f * seam) + 0.25f * rivet;
      c.set(x, y, s, s, s * 1.03f);
    });
  } else if (name == "concrete") {
    paint(out, 256, [](Canvas& c, int x, int y, float u, float v) {
      float s = 0.72f + 0.22f * fractal(u, v, 8, 31) + 0.08f * hash(x, y, 32);
      // The joint is drawn along one edge of each axis only; the neighbouring repeat supplies the
      // other side, so it does not come out double width.
      float joint = std::max(band(u, 0.0f, 0.008f), band(v, 0.0f, 0.008f));
      s *= 1 - 0.35f * joint;
      c.set(x, y, s, s * 0.98f, s * 0.95f);
    });
  } else if (name == "crate") {
    paint(out, 128, [](Canvas& c, int x, int y, float u, float v) {
      float frame = std::max(std::max(band(u, 0, 0.1f), band(u, 0.9f, 1)),
                             std::max(band(v, 0, 0.1f), band(v, 0.9f, 1)));
      float brace = std::fabs(u - v) < 0.06f ? 1.0f : 0.0f;
      float plank = std::fmod(v * 4, 1.0f) < 0.04f ? 0.7f : 1.0f;
      float grain = 0.8f + 0.2f * noise(u * 6, v * 40, 40, 41) + 0.1f * hash(x, y, 42);
      // Frame and brace take precedence over the planks, so the dark gaps between planks do not
      // cut through them.
      float s = grain * (frame > 0 || brace > 0 ? 0.75f : plank);
      c.set(x, y, s * 1.0f, s * 0.82f, s * 0.6f);
    });
  } else if (name == "soft") {
    paint(out, 64, [](Canvas& c, int x, int y, float u, float v) {
      float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
      // Distance is 1 at the middle of each edge and more in the corners, where the clamp keeps
      // alpha at 0. Squaring softens the fall-off: halfway out, alpha is 0.25.
      float a = std::clamp(1 - d, 0.0f, 1.0f);
      c.set(x, y, 1, 1, 1, a * a);
    });
  } else if (name == "fx/nitro") {
    // A glowing blue bottle of nitro inside a ring.
    paint(out, 128, [](Canvas& c, int x, int y, float u, float v) {
      float dx = u - 0.5f, dy = v - 0.5f;
      float d = std::sqrt(dx * dx + dy * dy) * 2;
      // The ring is strongest at distance 0.85 and fades out 1/12, about 0.083, to either side.
      float ring = std::clamp(1 - std::fabs(d - 0.85f) * 12, 0.0f, 1.0f);
      float glow = std::clamp(1 - d, 0.0f, 1.0f) * 0.45f;
      bool bottle = std::fabs(dx) < 0.14f && v > 0.22f && v < 0.68f;
      bool neck = std::fabs(dx) < 0.06f && v >= 0.68f && v < 0.8f;
      float label = bottle && v > 0.38f && v < 0.52f ? 1.0f : 0.0f;
      // Takes the strongest of the three shapes instead of their sum, so the faint glow, at most
      // 0.45, does not add to the solid bottle or the ring.
      float a = std::max({ring, glow, bottle || neck ? 1.0f : 0.0f});
      float r = 0.2f + 0.8f * label, g = 0.7f + 0.3f * label, b = 1.0f;
      if (ring > 0 && !bottle && !neck) r = 0.5f, g = 0.9f, b = 1.0f;
      c.set(x, y, r, g, b, a);
    });
  } else {
    // An unknown name returns before paint is called, so the picture passed in is left as it was.
    return false;
  }
  return true;
}

}  // namespace frontend::procedural
