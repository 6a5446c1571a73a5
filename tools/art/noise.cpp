/*
 * Produces repeatable pseudo-random numbers in two ways. Rng steps through a sequence held in its
 * state, so its results depend on the order of calls. The noise functions keep no state: they hash
 * integer coordinates with a seed, so a pixel gets the same value in whatever order it is visited.
 * valueNoise blends four such hashes, and fbm sums several layers of it.
 */
#include "art/noise.h"

#include <cmath>

namespace pelmo::art {

// Zero is replaced because shifts and XORs would keep a zero state at zero for ever.
Rng::Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

std::uint64_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

double Rng::unit() {
    // Keeps the top 53 bits, as many as a double holds exactly, and multiplies by 2^-53, so 1.0 is
    // never reached.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double low, double high) {
    return low + (high - low) * unit();
}

int Rng::below(int count) {
    return static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

namespace {

std::uint32_t mix(std::uint32_t h) {
    // Finaliser of MurmurHash3: every input bit flips about half of the output bits.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

double lattice(int x, int y, std::uint32_t seed) {
    // The casts to unsigned make negative coordinates and overflow wrap in a defined way.
    const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                                mix(static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed));
    return static_cast<double>(h) / 4294967295.0;
}

double fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

} // namespace

double hashUnit(int x, int y, std::uint32_t seed) {
    return lattice(x, y, seed ^ 0xA511E9B3u);
}

double valueNoise(double x, double y, std::uint32_t seed) {
    // floor, not truncation, keeps cells uniform below zero: -0.25 falls in cell -1 at 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = fade(x - fx);
    const double ty = fade(y - fy);
    const double a = lattice(ix, iy, seed);
    const double b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed);
    const double d = lattice(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double fbm(double x, double y, std::uint32_t seed, int octaves, double gain) {
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 0x632BE5ABu);
        total += amplitude;
        amplitude *= gain;
        // The slight rotation between octaves hides the lattice's grid directions.
        const double nx = (x * 1.6 - y * 1.2) + 17.3;
        const double ny = (x * 1.2 + y * 1.6) - 9.1;
        x = nx;
        y = ny;
    }
    // `octaves` must be at least 1, or this divides zero by zero.
    return sum / total;
}

} // namespace pelmo::art
