#pragma once
// Integer hashes of positions that shape the world's look. Products wrap modulo 2^64 and are
// taken before the XOR, then the absolute value of the signed result is used.
#include <cstdint>

namespace hash_mundo {

// Wrap-around product of signed 64-bit values.
inline int64_t mul(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }

// Absolute value that also survives the most negative number.
inline uint64_t abs64(int64_t v) { return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v); }

// |a * ka XOR b * kb|.
inline uint64_t par(int64_t a, int64_t b, int64_t ka, int64_t kb) {
  return abs64(mul(a, ka) ^ mul(b, kb));
}

// The spatial hash of grid or world positions.
inline uint64_t espacial(int64_t a, int64_t b) { return par(a, b, 73856093, 19349663); }

}  // namespace hash_mundo
