#pragma once
// The open set of the long route search: a binary min-heap of (f, position) kept as two
// parallel lists. Its rules fix the order among equal f: a pushed pair rises only past a
// strictly greater parent; a sinking pair moves to a strictly smaller child, the left one
// when both children are equal.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class HeapAberto {
 public:
  bool empty() const { return f_.empty(); }
  size_t size() const { return f_.size(); }

  void push(int32_t f, int64_t pos) {
    f_.push_back(f);
    pos_.push_back(pos);
    size_t i = f_.size() - 1;
    while (i > 0) {
      size_t parent = (i - 1) / 2;
      if (f_[parent] <= f_[i]) break;
      swap(i, parent);
      i = parent;
    }
  }

  // The position of smallest f; the heap must not be empty.
  int64_t pop() {
    int64_t top = pos_[0];
    f_[0] = f_.back();
    pos_[0] = pos_.back();
    f_.pop_back();
    pos_.pop_back();
    const size_t n = f_.size();
    for (size_t i = 0;;) {
      size_t l = 2 * i + 1, r = l + 1;
      if (l >= n) break;
      size_t child = (r < n && f_[r] < f_[l]) ? r : l;
      if (f_[child] >= f_[i]) break;
      swap(i, child);
      i = child;
    }
    return top;
  }

 private:
  void swap(size_t a, size_t b) {
    std::swap(f_[a], f_[b]);
    std::swap(pos_[a], pos_[b]);
  }
  std::vector<int32_t> f_;
  std::vector<int64_t> pos_;
};
