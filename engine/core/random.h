#pragma once
// Reproducible randomness: the PCG32 generator (XSH RR, 64-bit state) and a fixed string hash.
// Use these wherever a result must be the same on every machine.
#include <cstdint>
#include <string_view>

namespace eng {

class Pcg32 {
 public:
  Pcg32() { seed(0); }
  explicit Pcg32(uint64_t s) { seed(s); }
  Pcg32(uint64_t init_state, uint64_t stream) { seed(init_state, stream); }

  void seed(uint64_t s) { seed(s, DEFAULT_STREAM); }
  void seed(uint64_t init_state, uint64_t stream);

  uint32_t next_u32();
  // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
  uint32_t bounded(uint32_t bound);
  // Uniform integer in [lo, hi], either order.
  int64_t randi_range(int64_t lo, int64_t hi);
  // Uniform in [0, 1).
  double randf();
  double randf_range(double lo, double hi);
  // randf_range rounded to float: the same one draw and double arithmetic, for float fields.
  float randf_range_f(double lo, double hi) { return float(randf_range(lo, hi)); }
  // Normal deviate (Box-Muller).
  double randfn(double mean = 0.0, double deviation = 1.0);

  uint64_t state() const { return state_; }

 private:
  static constexpr uint64_t DEFAULT_STREAM = 0xda3e39cb94b95bdbULL;
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

// Generator for plain random numbers, seeded from the clock at start.
Pcg32& global_rng();

// djb2 over the bytes, 32-bit: the one string hash for seeds that must be stable.
uint32_t string_hash(std::string_view s);

}  // namespace eng
