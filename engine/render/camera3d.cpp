/*
 * Picks the camera to draw with and converts between world points and viewport pixels. Projection
 * and view matrices are computed afresh on each call from the public fields, the node's transform
 * and the viewport size, so changes apply at once.
 */
#include "engine/render/camera3d.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/scene_tree.h"

namespace eng {

namespace {
constexpr const char* CAMERA_GROUP = "_cameras";
}

void Camera3D::make_current() {
  // Joining on first use lets a later make_current() find this camera and clear its flag. Outside
  // a tree no other camera is touched.
  if (!is_in_group(CAMERA_GROUP)) add_to_group(CAMERA_GROUP);
  if (tree())
    for (Node* n : tree()->nodes_in_group(CAMERA_GROUP))
      if (auto* c = dynamic_cast<Camera3D*>(n)) c->current_ = false;
  current_ = true;
}

Camera3D* Camera3D::find_current(Node* root) {
  Camera3D* first = nullptr;
  Camera3D* current = nullptr;
  root->for_each([&](Node* n) {
    auto* c = dynamic_cast<Camera3D*>(n);
    if (!c) return;
    if (!first) first = c;
    if (c->current_ && !current) current = c;
  });
  return current ? current : first;
}

float Camera3D::aspect() const {
  // A zero height gives a square aspect instead of a division by zero.
  return viewport_size_.y > 0 ? float(viewport_size_.x) / float(viewport_size_.y) : 1.0f;
}

glm::mat4 Camera3D::projection() const {
  return glm::perspective(glm::radians(fov), aspect(), near, far);
}

glm::mat4 Camera3D::view() const { return global_transform().affine_inverse().to_mat4(); }

Vec2 Camera3D::unproject_position(const Vec3& world) const {
  Vec4 clip = projection() * view() * Vec4(world, 1.0f);
  Vec2 ndc = Vec2(clip) / clip.w;
  // Pixel y grows downward, hence the flip. The centre (0, 0) lands on (640, 360) at 1280x720.
  return {(ndc.x * 0.5f + 0.5f) * float(viewport_size_.x),
          (0.5f - ndc.y * 0.5f) * float(viewport_size_.y)};
}

bool Camera3D::is_position_behind(const Vec3& world) const {
  Transform3D t = global_transform();
  Vec3 forward = -glm::normalize(t.basis[2]);
  // Points in front but nearer than the near plane also count as behind.
  return glm::dot(world - t.origin, forward) < near;
}

// In a perspective view the rays share one origin, so the pixel does not matter.
Vec3 Camera3D::project_ray_origin(const Vec2&) const { return global_transform().origin; }

Vec3 Camera3D::project_ray_normal(const Vec2& screen) const {
  // Point on the plane one unit in front, in camera space.
  float ty = std::tan(glm::radians(fov) * 0.5f);
  // Maps pixels to -1..1: x = 960 of 1280 gives 0.5.
  float nx = (screen.x / float(viewport_size_.x)) * 2.0f - 1.0f;
  float ny = 1.0f - (screen.y / float(viewport_size_.y)) * 2.0f;
  Vec3 local(nx * ty * aspect(), ny * ty, -1.0f);
  return glm::normalize(global_transform().xform_dir(local));
}

Vec3 Camera3D::project_position(const Vec2& screen, float depth) const {
  Transform3D t = global_transform();
  Vec3 dir = project_ray_normal(screen);
  Vec3 forward = -glm::normalize(t.basis[2]);
  // Depth is measured along the view axis, so slanted rays go farther: a cosine of 0.5 turns depth
  // 10 into 20.
  return t.origin + dir * (depth / glm::dot(dir, forward));
}

}  // namespace eng
