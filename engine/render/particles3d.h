#pragma once
// A CPU particle emitter. Particles leave the node's origin along a direction with a spread,
// fall under gravity and scale over their life; they are drawn as instances of one mesh. A
// one-shot emitter emits its amount once and stops (emitting turns false, `finished` fires).
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/geometry_instance3d.h"
#include "engine/render/multimesh.h"

namespace eng {

class Particles3D : public GeometryInstance3D {
 public:
  explicit Particles3D(std::string name = "Particles3D");

  int amount = 8;
  float lifetime = 1.0f;
  // 0 spreads the births over the lifetime, 1 emits all at once.
  float explosiveness = 0.0f;
  bool one_shot = true;
  std::shared_ptr<Mesh> mesh;
  Vec3 direction{1.0f, 0.0f, 0.0f};
  float spread = 45.0f;  // degrees around the direction
  float initial_velocity_min = 0.0f, initial_velocity_max = 0.0f;
  Vec3 gravity{0.0f, -9.8f, 0.0f};
  float scale_min = 1.0f, scale_max = 1.0f;
  // Scale factor over life, sampled evenly from birth to death; empty means 1.
  std::vector<float> scale_curve;
  uint64_t seed = 0;

  // Starts (or restarts) a round of emission.
  void restart();
  bool emitting() const { return emitting_; }
  void set_emitting(bool on);
  // Advances the particles; the node does this itself every frame once in a tree.
  void advance(double delta);
  size_t alive_count() const;
  // Instances of the live particles in the node's frame.
  const std::shared_ptr<MultiMesh>& multimesh() const { return instances_; }
  float scale_curve_at(float life_fraction) const;
  AABB get_aabb() const override { return instances_->get_aabb(); }
  void _process(double delta) override { advance(delta); }

  Signal<> finished;

 private:
  struct Particle {
    float birth = 0.0f;
    Vec3 velocity{0.0f};
    float scale = 1.0f;
  };
  void spawn_round();
  void rebuild_instances();

  std::vector<Particle> particles_;
  std::shared_ptr<MultiMesh> instances_;
  Pcg32 rng_;
  float time_ = 0.0f;
  bool emitting_ = false;
};

}  // namespace eng
