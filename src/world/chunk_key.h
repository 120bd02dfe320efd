/*
 * Value keys and hash functors for hashed or ordered containers: equality compares every field
 * while a hash only picks the bucket, so keys that collide stay distinct.
 */
#pragma once
// Keys of the map's stores: chunks (chunk x, chunk y, floor) and tile positions.
#include <compare>
#include <cstddef>
#include <cstdint>

#include "engine/core/math_types.h"

struct ChunkKey {
  int cx = 0;
  int cy = 0;
  int z = 0;
  auto operator<=>(const ChunkKey&) const = default;
};

struct ChunkKeyHash {
  size_t operator()(const ChunkKey& k) const {
    // Going through uint32_t keeps a negative coordinate from sign-extending into the upper half;
    // the unsigned products may then wrap freely.
    uint64_t h = uint64_t(uint32_t(k.cx)) * 73856093ULL ^ uint64_t(uint32_t(k.cy)) * 19349663ULL ^
                 uint64_t(uint32_t(k.z)) * 83492791ULL;
    return size_t(h);
  }
};

struct TileHash {
  size_t operator()(const eng::Vec3i& p) const {
    uint64_t h = uint64_t(uint32_t(p.x)) * 0x9E3779B97F4A7C15ULL;
    h ^= uint64_t(uint32_t(p.y)) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
    h ^= uint64_t(uint32_t(p.z)) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
    return size_t(h);
  }
};
