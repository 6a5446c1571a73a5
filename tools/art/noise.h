#pragma once

#include <cstdint>

namespace pelmo::art {

// A small xorshift64* generator: the pictures must come out the same on every machine and
// every run, so nothing here may depend on the library's unspecified engines or on rand().
class Rng {
  public:
    explicit Rng(std::uint64_t seed);

    std::uint64_t next();
    // Uniform in [0, 1).
    double unit();
    // Uniform in [low, high).
    double range(double low, double high);
    // Uniform in 0 .. count - 1; count must be positive.
    int below(int count);

  private:
    std::uint64_t state_;
};

// Lattice value noise in [0, 1], smooth (quintic fade) between integer points. The seed picks
// an independent field, so each tile and each layer gets its own pattern.
double valueNoise(double x, double y, std::uint32_t seed);

// Fractal sum of value noise octaves, normalised back to [0, 1].
double fbm(double x, double y, std::uint32_t seed, int octaves, double gain = 0.5);

// Per-pixel white noise in [0, 1] for fine speckle.
double hashUnit(int x, int y, std::uint32_t seed);

} // namespace pelmo::art
