/*
 * Holds per-instance transforms, colours and custom data in parallel arrays, the last two empty
 * while switched off. Every setter calls changed(), and the boxes are rebuilt on the next read
 * once this object's version or the mesh's has moved. Set the count before writing instances,
 * since it resets them.
 */
#include "engine/render/multimesh.h"

#include <stdexcept>

namespace eng {

void MultiMesh::set_instance_count(size_t n) {
  transforms_.assign(n, Transform3D());
  colors_.assign(use_colors_ ? n : 0, Color(1, 1, 1, 1));
  custom_.assign(use_custom_ ? n : 0, Vec4(0.0f));
  changed();
}

void MultiMesh::set_use_colors(bool on) {
  use_colors_ = on;
  // Switching off drops the colours, so switching on again starts from white.
  colors_.resize(on ? transforms_.size() : 0, Color(1, 1, 1, 1));
  changed();
}

void MultiMesh::set_use_custom_data(bool on) {
  use_custom_ = on;
  custom_.resize(on ? transforms_.size() : 0, Vec4(0.0f));
  changed();
}

size_t MultiMesh::drawn_instance_count() const {
  if (visible_count_ < 0) return transforms_.size();
  // A count beyond the array is cut: 10 visible of 4 instances draws 4.
  return std::min(size_t(visible_count_), transforms_.size());
}

void MultiMesh::set_instance_transform(size_t i, const Transform3D& t) {
  transforms_.at(i) = t;
  changed();
}

void MultiMesh::set_instance_color(size_t i, const Color& c) {
  if (!use_colors_) throw std::logic_error("MultiMesh colours are off");
  colors_.at(i) = c;
  changed();
}

Color MultiMesh::instance_color(size_t i) const {
  return use_colors_ ? colors_.at(i) : Color(1, 1, 1, 1);
}

void MultiMesh::set_instance_custom_data(size_t i, const Vec4& d) {
  if (!use_custom_) throw std::logic_error("MultiMesh custom data is off");
  custom_.at(i) = d;
  changed();
}

Vec4 MultiMesh::instance_custom_data(size_t i) const {
  return use_custom_ ? custom_.at(i) : Vec4(0.0f);
}

bool MultiMesh::boxes_current() const {
  // The mesh has its own version because it can change without any setter here being called.
  return aabb_version_ == version() && aabb_mesh_version_ == (mesh_ ? mesh_->version() : 0);
}

const std::vector<AABB>& MultiMesh::instance_aabbs() const {
  if (boxes_current()) return boxes_;
  boxes_.clear();
  AABB box;
  if (mesh_) {
    AABB local = mesh_->get_aabb();
    size_t n = drawn_instance_count();
    boxes_.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      boxes_.push_back(local.transformed(transforms_[i]));
      // The first box is taken as it is, so that the default box does not enter the union.
      box = i == 0 ? boxes_.back() : box.merge(boxes_.back());
    }
  }
  aabb_ = box;
  aabb_version_ = version();
  aabb_mesh_version_ = mesh_ ? mesh_->version() : 0;
  return boxes_;
}

AABB MultiMesh::get_aabb() const {
  instance_aabbs();
  return aabb_;
}

}  // namespace eng
