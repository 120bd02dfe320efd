/*
 * Runs emission in rounds: spawn_round() draws every particle's birth time, velocity and scale at
 * once, and advance() moves the clock and starts the next round when the last particle has died.
 * Positions are computed from age rather than accumulated, so frame length does not bend a path.
 * rebuild_instances() then copies the live particles into the MultiMesh.
 */
#include "engine/render/particles3d.h"

#include <algorithm>
#include <cmath>

namespace eng {

Particles3D::Particles3D(std::string name)
    : GeometryInstance3D(std::move(name)), instances_(std::make_shared<MultiMesh>()) {
  cast_shadow = ShadowCasting::Off;
  set_process(true);
}

void Particles3D::restart() {
  // Reseeding makes each restart repeat the same particles; later rounds of a looping emitter go
  // on with the sequence and differ.
  rng_.seed(seed);
  time_ = 0.0f;
  emitting_ = true;
  spawn_round();
  rebuild_instances();
}

void Particles3D::set_emitting(bool on) {
  if (on && !emitting_) restart();
  if (!on) emitting_ = false;
}

void Particles3D::spawn_round() {
  particles_.clear();
  Vec3 dir = glm::length(direction) > 0.0f ? glm::normalize(direction) : Vec3(1, 0, 0);
  // Any two axes perpendicular to the direction.
  Vec3 side = std::abs(dir.y) < 0.99f ? glm::normalize(glm::cross(dir, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
  Vec3 up = glm::cross(side, dir);
  float stagger = lifetime * (1.0f - std::clamp(explosiveness, 0.0f, 1.0f));
  for (int i = 0; i < amount; ++i) {
    Particle p;
    // With 8 particles, lifetime 1 and explosiveness 0, births fall at 0, 0.125 up to 0.875 after
    // the round starts, so the round lasts 1.875.
    p.birth = time_ + (amount > 0 ? stagger * float(i) / float(amount) : 0.0f);
    float cone = glm::radians(spread) * float(rng_.randf());
    float around = 6.28318530718f * float(rng_.randf());
    Vec3 d = dir * std::cos(cone) + (side * std::cos(around) + up * std::sin(around)) * std::sin(cone);
    p.velocity = d * float(rng_.randf_range(initial_velocity_min, initial_velocity_max));
    p.scale = float(rng_.randf_range(scale_min, scale_max));
    particles_.push_back(p);
  }
}

float Particles3D::scale_curve_at(float t) const {
  if (scale_curve.empty()) return 1.0f;
  if (scale_curve.size() == 1) return scale_curve[0];
  float x = std::clamp(t, 0.0f, 1.0f) * float(scale_curve.size() - 1);
  // Stopping at the last pair keeps i + 1 valid: with 3 samples, t = 1 gives x = 2, i = 1, f = 1,
  // the last sample.
  size_t i = std::min(size_t(x), scale_curve.size() - 2);
  float f = x - float(i);
  return scale_curve[i] + (scale_curve[i + 1] - scale_curve[i]) * f;
}

void Particles3D::advance(double delta) {
  if (!emitting_) return;
  time_ += float(delta);
  bool round_over = std::all_of(particles_.begin(), particles_.end(),
                                [&](const Particle& p) { return time_ >= p.birth + lifetime; });
  if (round_over) {
    if (one_shot) {
      // State is settled before the signal fires, so a handler may call restart() without it being
      // undone here.
      emitting_ = false;
      particles_.clear();
      rebuild_instances();
      finished.emit();
      return;
    }
    spawn_round();
  }
  rebuild_instances();
}

size_t Particles3D::alive_count() const {
  return size_t(std::count_if(particles_.begin(), particles_.end(), [&](const Particle& p) {
    return time_ >= p.birth && time_ < p.birth + lifetime;
  }));
}

void Particles3D::rebuild_instances() {
  if (instances_->mesh() != mesh) instances_->set_mesh(mesh);
  std::vector<Transform3D> live;
  for (const Particle& p : particles_) {
    float age = time_ - p.birth;
    if (age < 0.0f || age >= lifetime) continue;
    Vec3 pos = p.velocity * age + 0.5f * gravity * age * age;
    float s = p.scale * scale_curve_at(lifetime > 0.0f ? age / lifetime : 1.0f);
    live.push_back(Transform3D(glm::mat3(s), pos));
  }
  // Setting the count resets every transform, so it comes before the writes below.
  if (instances_->instance_count() != live.size()) instances_->set_instance_count(live.size());
  for (size_t i = 0; i < live.size(); ++i) instances_->set_instance_transform(i, live[i]);
}

}  // namespace eng
