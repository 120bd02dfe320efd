#pragma once
// The strike modifier "Golpe" of a rigged character: a procedural swing of the right arm and
// trunk along the figure's swing clock, and the head's look, applied after the clips.
#include "engine/anim/skeleton_modifier3d.h"

class GolpeRig : public eng::SkeletonModifier3D {
 public:
  GolpeRig() : eng::SkeletonModifier3D("Golpe") { active = false; }
  float t = -1.0f;      // seconds since the swing began, -1 for none
  float olhar = 0.0f;   // head look yaw in radians
  // Shoulder and trunk angles of the swing at time t.
  static std::pair<float, float> curva(float t);
  void process_modification(eng::Skeleton3D& sk, double delta) override;
};
