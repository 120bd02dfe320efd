#pragma once
// A set of 2D tile positions that remembers insertion order, as the rock builders walk
// their tiles in the order the caller gave them.
#include <unordered_set>
#include <vector>

#include "engine/core/math_types.h"

struct Vec2iHash {
  size_t operator()(const eng::Vec2i& p) const {
    return size_t(uint64_t(uint32_t(p.x)) * 0x9E3779B97F4A7C15ULL ^ uint64_t(uint32_t(p.y)));
  }
};

struct Vec2iMenor {
  bool operator()(const eng::Vec2i& a, const eng::Vec2i& b) const {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  }
};

class ConjuntoTiles {
 public:
  ConjuntoTiles() = default;
  ConjuntoTiles(std::initializer_list<eng::Vec2i> tiles) {
    for (const auto& t : tiles) add(t);
  }
  // False when the tile was there already.
  bool add(const eng::Vec2i& t) {
    if (!membros_.insert(t).second) return false;
    ordem_.push_back(t);
    return true;
  }
  bool has(const eng::Vec2i& t) const { return membros_.count(t) != 0; }
  size_t size() const { return ordem_.size(); }
  bool empty() const { return ordem_.empty(); }
  std::vector<eng::Vec2i>::const_iterator begin() const { return ordem_.begin(); }
  std::vector<eng::Vec2i>::const_iterator end() const { return ordem_.end(); }

 private:
  std::vector<eng::Vec2i> ordem_;
  std::unordered_set<eng::Vec2i, Vec2iHash> membros_;
};
