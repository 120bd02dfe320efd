/*
 * Turns a swing time into two angles through a piecewise-linear curve, then rotates trunk, right
 * arm, neck and head bones on top of the pose the skeleton already holds. Outside the swing the
 * curve is zero, so just the head look remains.
 */
#include "src/figures/golpe_rig.h"

#include <cmath>

#include "engine/anim/skeleton3d.h"

std::pair<float, float> GolpeRig::curva(float t) {
  struct Ponto {
    float t, a, b;
  };
  static constexpr Ponto P[] = {{0.0f, 0.0f, 0.0f}, {0.1f, -2.3f, -0.12f}, {0.22f, -0.45f, 0.22f}, {0.42f, 0.0f, 0.0f}};
  if (t < 0.0f || t >= P[3].t) return {0.0f, 0.0f};
  for (int i = 1; i < 4; ++i)
    if (t <= P[i].t) {
      // At t = 0.16 the third key is the upper one and f = 0.06 / 0.12 = 0.5, giving a = -1.375
      // and b = 0.05.
      const float f = (t - P[i - 1].t) / (P[i].t - P[i - 1].t);
      return {P[i - 1].a + (P[i].a - P[i - 1].a) * f, P[i - 1].b + (P[i].b - P[i - 1].b) * f};
    }
  return {0.0f, 0.0f};
}

void GolpeRig::process_modification(eng::Skeleton3D& sk, double) {
  const auto [a, b] = curva(t);
  struct Giro {
    const char* osso;
    float ang;
    eng::Vec3 eixo;
  };
  const Giro giros[] = {{"mixamorig_Spine1", b, {1, 0, 0}},       {"mixamorig_RightArm", a, {1, 0, 0}},
                        {"mixamorig_RightForeArm", 0.25f * a, {1, 0, 0}}, {"mixamorig_Neck", 0.35f * olhar, {0, 1, 0}},
                        {"mixamorig_Head", 0.65f * olhar, {0, 1, 0}}};
  // Each turn pre-multiplies the bone's current pose in the skeleton's frame, so later bones
  // carry the earlier turns.
  for (const Giro& g : giros) {
    const int osso = sk.find_bone(g.osso);
    if (osso < 0 || std::abs(g.ang) < 0.0001f) continue;
    const eng::Transform3D atual = sk.bone_global_pose(osso);
    const glm::mat3 r = glm::mat3_cast(glm::angleAxis(g.ang, g.eixo));
    // Keeping the origin makes the bone turn about its own joint.
    sk.set_bone_global_pose_override(osso, eng::Transform3D(r * atual.basis, atual.origin));
  }
}
