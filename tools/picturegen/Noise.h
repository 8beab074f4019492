// Deterministic noise for the picture generator. Everything here is integer
// hashing and plain arithmetic, so a picture comes out the same on every run.
#pragma once

#include <cmath>
#include <cstdint>

namespace picturegen {

// A well-mixed 32-bit hash of one value.
inline std::uint32_t mix32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// A value in [0, 1) for one lattice point.
inline double latticeValue(int ix, int iy, std::uint32_t seed) {
  std::uint32_t h = mix32(seed ^ mix32(static_cast<std::uint32_t>(ix) ^ mix32(static_cast<std::uint32_t>(iy))));
  return static_cast<double>(h) / 4294967296.0;
}

inline double smootherstep(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// Value noise in [0, 1): lattice values blended with a smooth curve.
inline double valueNoise(double x, double y, std::uint32_t seed) {
  double fx = std::floor(x);
  double fy = std::floor(y);
  int ix = static_cast<int>(fx);
  int iy = static_cast<int>(fy);
  double tx = smootherstep(x - fx);
  double ty = smootherstep(y - fy);
  double a = latticeValue(ix, iy, seed);
  double b = latticeValue(ix + 1, iy, seed);
  double c = latticeValue(ix, iy + 1, seed);
  double d = latticeValue(ix + 1, iy + 1, seed);
  double top = a + (b - a) * tx;
  double bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// Several octaves of value noise, each twice as fine and half as strong;
// the result stays in [0, 1).
inline double fractalNoise(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0.0;
  double weight = 0.0;
  double amplitude = 1.0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101U);
    weight += amplitude;
    amplitude *= 0.5;
    x *= 2.0;
    y *= 2.0;
  }
  return sum / weight;
}

inline double clamp01(double t) { return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t); }

inline double smoothstep(double edge0, double edge1, double x) {
  double t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace picturegen
