// The runtime's pseudo-random generator: a 32-bit linear congruential sequence.
// seed := seed * 134775813 + 1 (mod 2^32); each draw is the new seed / 2^32, in [0, 1).
#pragma once

#include <cstdint>

class TRandom {
public:
  explicit TRandom(std::uint32_t seed = 0) : seed_(seed) {}

  void Reseed(std::uint32_t seed) { seed_ = seed; }
  std::uint32_t Seed() const { return seed_; }

  double Next() { // uniform in [0, 1)
    seed_ = seed_ * 134775813u + 1u;
    return seed_ / 4294967296.0;
  }

private:
  std::uint32_t seed_;
};
