/*
 * Produces repeatable number sequences from a 64-bit state. The other draws build on next_u32(),
 * so the number of earlier draws decides what comes next.
 */
#include "random.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace eng {

void Pcg32::seed(uint64_t init_state, uint64_t stream) {
  state_ = 0;
  // The increment must be odd for the state to run through its full period.
  inc_ = (stream << 1u) | 1u;
  next_u32();
  state_ += init_state;
  next_u32();
}

uint32_t Pcg32::next_u32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  // The mask turns a left shift by 32 into 0 when rot is 0; shifting by the full width is
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

uint32_t Pcg32::bounded(uint32_t bound) {
  if (bound == 0) return 0;
  // For bound 6 this is 4: dropping the draws 0 to 3 leaves 4294967292 values, a multiple of 6.
  uint32_t threshold = (-bound) % bound;
  while (true) {
    uint32_t r = next_u32();
    if (r >= threshold) return r % bound;
  }
}

int64_t Pcg32::randi_range(int64_t lo, int64_t hi) {
  if (lo > hi) std::swap(lo, hi);
  uint64_t span = uint64_t(hi) - uint64_t(lo);
  // A span of 0xffffffff goes the 64-bit way, as adding 1 would wrap to 0.
  if (span < 0xffffffffULL) return lo + int64_t(bounded(uint32_t(span + 1)));
  uint64_t r = (uint64_t(next_u32()) << 32) | next_u32();
  return span == UINT64_MAX ? int64_t(r) : lo + int64_t(r % (span + 1));
}

double Pcg32::randf() { return next_u32() * (1.0 / 4294967296.0); }

double Pcg32::randf_range(double lo, double hi) { return lo + (hi - lo) * randf(); }

double Pcg32::randfn(double mean, double deviation) {
  // Keeps zero away from the logarithm.
  double u1 = 1.0 - randf();  // (0, 1]
  double u2 = randf();
  return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

Pcg32& global_rng() {
  static Pcg32 rng(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  return rng;
}

uint32_t string_hash(std::string_view s) {
  uint32_t h = 5381;
  for (unsigned char c : s) h = h * 33u + c;
  return h;
}

}  // namespace eng
