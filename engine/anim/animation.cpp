/*
 * Samples a track at a given time: locate picks the key to start from and a mixing share, and both
 * samplers blend that key with the next one only when the share is above zero.
 */
#include "engine/anim/animation.h"

#include <algorithm>

namespace eng {

namespace {

// Index of the key at or before t and the share of the way to the next one.
std::pair<size_t, float> locate(const Animation::Track& tr, float t) {
  size_t n = std::min(tr.times.size(), tr.values.size());
  if (n <= 1 || t <= tr.times[0]) return {0, 0.0f};
  if (t >= tr.times[n - 1]) return {n - 1, 0.0f};
  // Keys at 0, 0.5 and 1 with t = 0.5 give index 2 from upper_bound, so i is 1; the end checks
  // above keep i + 1 inside the keys.
  size_t i = size_t(std::upper_bound(tr.times.begin(), tr.times.begin() + long(n), t) - tr.times.begin()) - 1;
  if (tr.interpolation == Animation::Interpolation::Step) return {i, 0.0f};
  float span = tr.times[i + 1] - tr.times[i];
  return {i, span > 0.0f ? (t - tr.times[i]) / span : 0.0f};
}

}  // namespace

Vec3 Animation::sample_vec3(const Track& tr, float t) {
  if (tr.values.empty()) return Vec3(tr.type == TrackType::Scale ? 1.0f : 0.0f);
  auto [i, f] = locate(tr, t);
  Vec3 a(tr.values[i]);
  return f > 0.0f ? glm::mix(a, Vec3(tr.values[i + 1]), f) : a;
}

glm::quat Animation::sample_rotation(const Track& tr, float t) {
  if (tr.values.empty()) return glm::quat(1, 0, 0, 0);
  auto [i, f] = locate(tr, t);
  const Vec4& a = tr.values[i];
  glm::quat qa(a.w, a.x, a.y, a.z);
  if (f <= 0.0f) return glm::normalize(qa);
  const Vec4& b = tr.values[i + 1];
  return glm::normalize(glm::slerp(qa, glm::quat(b.w, b.x, b.y, b.z), f));
}

}  // namespace eng
