#pragma once
// One mesh drawn many times: transform, colour and custom data per instance.
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace eng {

class MultiMesh : public Resource {
 public:
  void set_mesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); changed(); }
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  // Switched on after the count is set, every instance starts white or with zero data.
  void set_use_colors(bool on);
  void set_use_custom_data(bool on);
  bool use_colors() const { return use_colors_; }
  bool use_custom_data() const { return use_custom_; }
  // Resizing resets every instance to identity, white and zero custom data.
  void set_instance_count(size_t n);
  size_t instance_count() const { return transforms_.size(); }
  // How many instances are drawn; -1 draws all.
  void set_visible_instance_count(int n) { visible_count_ = n; changed(); }
  int visible_instance_count() const { return visible_count_; }
  size_t drawn_instance_count() const;

  void set_instance_transform(size_t i, const Transform3D& t);
  const Transform3D& instance_transform(size_t i) const { return transforms_.at(i); }
  void set_instance_color(size_t i, const Color& c);
  Color instance_color(size_t i) const;
  void set_instance_custom_data(size_t i, const Vec4& d);
  Vec4 instance_custom_data(size_t i) const;

  // Box around every drawn instance of the mesh, in the multimesh's own frame.
  AABB get_aabb() const;
  // The box of each drawn instance in the multimesh's frame, cached until something changes.
  const std::vector<AABB>& instance_aabbs() const;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<Transform3D> transforms_;
  std::vector<Color> colors_;
  std::vector<Vec4> custom_;
  bool use_colors_ = false, use_custom_ = false;
  int visible_count_ = -1;
  bool boxes_current() const;
  mutable std::vector<AABB> boxes_;
  mutable AABB aabb_;
  mutable uint64_t aabb_version_ = 0, aabb_mesh_version_ = 0;
};

}  // namespace eng
