/*
 * Turns time into poses of a humanoid skeleton and collects them as named clips. clipes() first
 * measures the rest skeleton, then defines one function from time to Pose per motion and hands
 * each to amostrar with its length. The two gaits take their foot path from Passada and solve the
 * legs with perna_ik; the other motions set their rotations directly. vel_walk and vel_run derive
 * ground speed from the same gait figures, so both places have to change together.
 */
#include <cmath>

#include "tools/models/humanoide.h"
#include "tools/models/pose.h"

namespace modelos {

namespace {

constexpr float PI = 3.14159265358979f;
const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const char* const DEDOS[] = {"Thumb", "Index", "Middle", "Ring", "Pinky"};

float suave(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
// Linear between the keys (time, value) of a curve.
float curva(const std::vector<std::pair<float, float>>& k, float t) {
  // Needs at least one key, with times in rising order; outside them the first or last value
  // holds.
  if (t <= k.front().first) return k.front().second;
  for (size_t i = 1; i < k.size(); ++i)
    if (t <= k[i].first) {
      float f = (t - k[i - 1].first) / std::max(k[i].first - k[i - 1].first, 1e-6f);
      // suave eases every span, so the motion comes to rest at each key: from 0 to 2.6, a quarter
      // of the way gives 0.41, not 0.65.
      return k[i - 1].second + (k[i].second - k[i - 1].second) * suave(f);
    }
  return k.back().second;
}

// A gait: foot path relative to its hip, planted (moving back at constant speed) for `apoio`
// of the cycle and swung forward and lifted for the rest.
struct Passada {
  // apoio must lie strictly between 0 and 1, since pe() divides by it and by the rest of the
  // cycle.
  float ciclo, apoio, passo, ergue, baixa;
  // Forward offset and lift of a foot at phase p (0..1).
  glm::vec2 pe(float p) const {
    p -= std::floor(p);
    // The planted foot goes from +passo/2 to -passo/2 and the swing brings it back, so the path
    // has no jump at p = apoio or at the wrap.
    if (p < apoio) return {passo * (0.5f - p / apoio), 0.0f};
    float s = (p - apoio) / (1.0f - apoio);
    return {passo * (-0.5f + suave(s)), ergue * std::sin(PI * s)};
  }
  float velocidade() const { return passo / (apoio * ciclo); }
};

}  // namespace

// passo, apoio and ciclo must equal those of the walk clip, or the feet slide: 0.5 / (0.5 * 1.0)
// gives 1.0 times escala. The lift and the lowering do not enter the speed.
float Humanoide::vel_walk() const { return Passada{1.0f, 0.5f, 0.5f * a_.escala, 0.1f, 0.06f}.velocidade(); }
float Humanoide::vel_run() const { return Passada{0.66f, 0.36f, 0.7f * a_.escala, 0.16f, 0.1f}.velocidade(); }

std::vector<Clipe> Humanoide::clipes(bool criatura) const {
  const float e = a_.escala;
  const int hips = osso("mixamorig_Hips");
  const glm::vec3 hips_rest = ossos()[size_t(hips)].pos;
  auto O = [&](const std::string& n) { return osso("mixamorig_" + n); };
  const float l1 = glm::length(ossos()[size_t(O("LeftLeg"))].pos), l2 = glm::length(ossos()[size_t(O("LeftFoot"))].pos);
  const float quadril_y = global(O("LeftUpLeg")).y, pe_y = global(O("LeftFoot")).y;

  auto andar = [&](const Passada& g, float inclina, float braco, float cotovelo) {
    // Captures by value because the parameters of andar are gone once it has returned.
    return [=](float t) {
      Pose p;
      float fase = t / g.ciclo;
      // The hips bob twice per cycle, once per step, around a height lowered by baixa, which
      // shortens the reach to a foot at the end of its stride.
      p.raiz = glm::vec3(0, -g.baixa + 0.015f * e * std::cos(4.0f * PI * fase), 0);
      p.girar(O("Spine"), inclina, X);
      p.girar(O("Spine1"), 0.08f * std::sin(2.0f * PI * fase), Y);
      for (int lado = 0; lado < 2; ++lado) {
        std::string L = lado == 0 ? "Left" : "Right";
        glm::vec2 pe = g.pe(fase + (lado == 0 ? 0.0f : 0.5f));
        // Foot height is taken from the moved hip, so a planted foot stays at its rest height
        // while the hips bob.
        AnguloPerna a = perna_ik(pe.x, (pe_y + pe.y) - (quadril_y + p.raiz.y), l1, l2);
        p.girar(O(L + "UpLeg"), -a.coxa, X);
        p.girar(O(L + "Leg"), a.joelho, X);
        p.girar(O(L + "Foot"), a.canela, X);
        // The arm swings against the leg of its side.
        float balanco = -braco * std::sin(2.0f * PI * (fase + (lado == 0 ? 0.0f : 0.5f)) + PI * 0.5f);
        p.girar(O(L + "Arm"), -balanco, X);
        p.girar(O(L + "ForeArm"), -cotovelo, X);
      }
      return p;
    };
  };
  auto parado = [&](float t) {
    Pose p;
    // The period equals the 2 s length of the idle clip, so its end meets its start.
    float b = std::sin(2.0f * PI * t / 2.0f);
    p.girar(O("Spine1"), 0.025f * b, X);
    p.girar(O("Head"), -0.02f * b, X);
    p.girar(O("LeftArm"), 0.06f + 0.015f * b, Z);
    p.girar(O("RightArm"), -0.06f - 0.015f * b, Z);
    for (int lado = 0; lado < 2; ++lado) {
      std::string L = lado == 0 ? "Left" : "Right";
      float s = lado == 0 ? -1.0f : 1.0f;  // toward the palm
      p.girar(O(L + "ForeArm"), -0.12f, X);
      for (int d = 1; d < 5; ++d)
        for (int j = 1; j <= 3; ++j) p.girar(O(L + "Hand" + DEDOS[d] + std::to_string(j)), s * 0.22f, Z);
    }
    return p;
  };
  // The right arm raises over the shoulder (0 to 1), strikes down (1 to 2) and comes back (2 to 3).
  auto golpe = [&](float etapa) {
    Pose p;
    float ombro = curva({{0, 0}, {1, 2.6f}, {2, 0.35f}, {3, 0}}, etapa);
    float cotov = curva({{0, 0.1f}, {1, 0.7f}, {2, 0.1f}, {3, 0.1f}}, etapa);
    float torce = curva({{0, 0}, {1, 0.3f}, {2, -0.35f}, {3, 0}}, etapa);
    p.girar(O("RightArm"), -ombro, X);
    p.girar(O("RightForeArm"), -cotov, X);
    p.girar(O("Spine1"), torce, Y);
    // Dividing by the 2.6 peak of ombro makes the left arm follow the same curve, up to 0.3 rad.
    p.girar(O("LeftArm"), -0.3f * ombro / 2.6f, X);
    return p;
  };
  auto apanhar = [&](float t) {
    Pose p;
    float s = std::sin(PI * std::clamp(t / 0.4f, 0.0f, 1.0f));
    p.girar(O("Spine"), -0.3f * s, X);
    p.girar(O("Head"), -0.25f * s, X);
    p.girar(O("LeftArm"), 0.25f * s, Z);
    p.girar(O("RightArm"), -0.25f * s, Z);
    return p;
  };
  auto morrer = [&](float t) {
    Pose p;
    // The fall ends at 0.9 s and the clip lasts 1.2 s, so the body lies still for the rest.
    float f = suave(t / 0.9f);
    p.girar(hips, -1.5f * f, X);
    // At f = 1 the hips end 0.16 * e above the ground, whatever their rest height.
    p.raiz = glm::vec3(0, -(hips_rest.y - 0.16f * e) * f, -0.25f * e * f);
    p.girar(O("LeftArm"), 0.9f * f, Z);
    p.girar(O("RightArm"), -0.9f * f, Z);
    p.girar(O("Head"), 0.3f * f, X);
    return p;
  };

  std::vector<Clipe> c;
  c.push_back(amostrar("idle", 2.0f, hips, hips_rest, parado));
  c.push_back(amostrar("walk", 1.0f, hips, hips_rest, andar(Passada{1.0f, 0.5f, 0.5f * e, 0.1f * e, 0.06f * e}, 0.04f, 0.35f, 0.25f)));
  c.push_back(amostrar("attack", 0.8f, hips, hips_rest, [&](float t) {
    return golpe(curva({{0, 0}, {0.3f, 1}, {0.5f, 2}, {0.8f, 3}}, t));
  }));
  c.push_back(amostrar("hit", 0.4f, hips, hips_rest, apanhar));
  c.push_back(amostrar("death", 1.2f, hips, hips_rest, morrer));
  if (criatura) {
    // Creatures also get the blow cut in three at stages 1 and 2, so each part starts in the pose
    // where the one before ends.
    c.push_back(amostrar("attack_prep", 0.5f, hips, hips_rest, [&](float t) { return golpe(t / 0.5f); }));
    c.push_back(amostrar("attack_hit", 0.25f, hips, hips_rest, [&](float t) { return golpe(1.0f + t / 0.25f); }));
    c.push_back(amostrar("attack_recover", 0.45f, hips, hips_rest, [&](float t) { return golpe(2.0f + t / 0.45f); }));
    return c;
  }
  c.push_back(amostrar("run", 0.66f, hips, hips_rest, andar(Passada{0.66f, 0.36f, 0.7f * e, 0.16f * e, 0.1f * e}, 0.18f, 0.7f, 1.1f)));
  c.push_back(amostrar("cast", 0.8f, hips, hips_rest, [&](float t) {
    Pose p;
    float f = curva({{0, 0}, {0.3f, 1}, {0.55f, 1}, {0.8f, 0}}, t);
    p.girar(O("LeftArm"), -1.5f * f, X);
    p.girar(O("RightArm"), -1.5f * f, X);
    p.girar(O("Head"), -0.2f * f, X);
    return p;
  }));
  c.push_back(amostrar("mao_direita_fechada", 0.5f, hips, hips_rest, [&](float) {
    Pose p;
    const float dobra[] = {1.3f, 1.5f, 1.1f};
    // The thumb, at index 0 of DEDOS, bends at 0.35 of the others: 0.455 rad at its first joint
    // against 1.3.
    for (int d = 0; d < 5; ++d)
      for (int j = 1; j <= 3; ++j)
        p.girar(O(std::string("RightHand") + DEDOS[d] + std::to_string(j)), (d == 0 ? 0.35f : 1.0f) * dobra[j - 1], Z);
    return p;
  }));
  return c;
}

}  // namespace modelos
