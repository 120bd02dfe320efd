#pragma once
// Perspective camera looking along its -Z. Screen queries work in viewport pixels (origin top
// left) of the viewport size the renderer last drew, 1280x720 until then.
#include <glm/mat4x4.hpp>

#include "engine/render/plane.h"
#include "engine/scene/node3d.h"

namespace eng {

class Camera3D : public Node3D {
 public:
  explicit Camera3D(std::string name = "Camera3D") : Node3D(std::move(name)) {}

  float fov = 75.0f;  // vertical, degrees
  float near = 0.05f;
  float far = 4000.0f;

  // The current camera of the tree is the one the renderer draws with; making one current
  // clears the flag on the others of the same tree.
  void make_current();
  void clear_current() { current_ = false; }
  bool is_current() const { return current_; }
  // The camera the renderer uses under root: the current one, else the first found.
  static Camera3D* find_current(Node* root);

  void set_viewport_size(const Vec2i& size) { viewport_size_ = size; }
  const Vec2i& viewport_size() const { return viewport_size_; }
  float aspect() const;
  glm::mat4 projection() const;
  glm::mat4 view() const;

  // Pixel position of a world point (meaningless for points behind: test that first).
  Vec2 unproject_position(const Vec3& world) const;
  bool is_position_behind(const Vec3& world) const;
  // World point at the given depth along the camera's -Z under a pixel.
  Vec3 project_position(const Vec2& screen, float depth) const;
  Vec3 project_ray_origin(const Vec2& screen) const;
  Vec3 project_ray_normal(const Vec2& screen) const;
  // Near, far, left, top, right, bottom; normals point out of the view volume.
  Frustum get_frustum() const { return frustum_planes(projection() * view()); }

 private:
  bool current_ = false;
  Vec2i viewport_size_{1280, 720};
};

}  // namespace eng
