/*
 * Builds the humanoid's bones from fixed proportions and measures a finished mesh against them.
 * The constructor stores the appearance before montar_esqueleto() runs, because the bone offsets
 * and add() read a_. medir() finds the head's vertices through the bone names given there.
 */
#include "tools/models/humanoide.h"

namespace modelos {

namespace {
// The order matches the frente offsets in montar_esqueleto(), and entry 0 is treated as the thumb.
const char* const DEDOS[] = {"Thumb", "Index", "Middle", "Ring", "Pinky"};
}

Humanoide::Humanoide(const Aparencia& a) : a_(a) { montar_esqueleto(); }

int Humanoide::add(const std::string& nome, const std::string& pai, glm::vec3 pos) {
  // An empty parent stays without the prefix, so the root is still recognised as one. Scaling each
  // offset scales all global positions evenly.
  return esq_.add("mixamorig_" + nome, pai.empty() ? "" : "mixamorig_" + pai, pos * a_.escala);
}

// Arms hang at the sides; the character faces +z and its left is +x.
void Humanoide::montar_esqueleto() {
  float w = a_.largura * (a_.feminino ? 0.9f : 1.0f);
  add("Hips", "", {0, 1.0f, 0});
  add("Spine", "Hips", {0, 0.10f, 0});
  add("Spine1", "Spine", {0, 0.12f, 0});
  add("Spine2", "Spine1", {0, 0.12f, 0});
  add("Neck", "Spine2", {0, 0.16f, 0});
  add("Head", "Neck", {0, 0.10f, 0.01f});
  add("HeadTop_End", "Head", {0, 0.22f, 0});
  for (int lado = 0; lado < 2; ++lado) {
    std::string L = lado == 0 ? "Left" : "Right";
    float s = lado == 0 ? 1.0f : -1.0f;
    add(L + "Shoulder", "Spine2", {s * 0.06f * w, 0.10f, 0});
    add(L + "Arm", L + "Shoulder", {s * 0.12f * w, 0, 0});
    add(L + "ForeArm", L + "Arm", {s * 0.03f, -0.28f, 0});
    add(L + "Hand", L + "ForeArm", {s * 0.02f, -0.25f, 0});
    const float frente[] = {0.035f, 0.024f, 0.008f, -0.008f, -0.024f};
    for (int d = 0; d < 5; ++d) {
      std::string base = L + "Hand" + DEDOS[d];
      bool polegar = d == 0;
      glm::vec3 p1 = polegar ? glm::vec3(-s * 0.012f, -0.03f, frente[d]) : glm::vec3(0, -0.085f, frente[d]);
      add(base + "1", L + "Hand", p1);
      float seg = polegar ? 0.028f : (d == 2 ? 0.036f : 0.032f);
      // Each finger segment is shorter than the last: 0.036, 0.031 and 0.025 for the middle
      // finger.
      add(base + "2", base + "1", {0, -seg, polegar ? 0.008f : 0});
      add(base + "3", base + "2", {0, -seg * 0.85f, 0});
      add(base + "4", base + "3", {0, -seg * 0.7f, 0});
    }
  }
  float q = a_.feminino ? 0.095f : 0.09f;
  for (int lado = 0; lado < 2; ++lado) {
    std::string L = lado == 0 ? "Left" : "Right";
    float s = lado == 0 ? 1.0f : -1.0f;
    add(L + "UpLeg", "Hips", {s * q * a_.largura, -0.05f, 0});
    // Heights add up from the hips: 1.0 - 0.05 - 0.43 - 0.42 puts the ankle at 0.10 and the toe
    // base at 0.03, before scaling.
    add(L + "Leg", L + "UpLeg", {0, -0.43f, 0});
    add(L + "Foot", L + "Leg", {0, -0.42f, 0});
    add(L + "ToeBase", L + "Foot", {0, -0.07f, 0.12f});
    add(L + "Toe_End", L + "ToeBase", {0, 0, 0.07f});
  }
}

Medidas Humanoide::medir(const MalhaGerada& corpo) const {
  Medidas m;
  corpo.min_max(m.aabb_min, m.aabb_max);
  m.altura = m.aabb_max.y - m.aabb_min.y;
  m.pe_y = m.aabb_min.y;
  int cabeca = osso("mixamorig_Head");
  glm::vec3 soma(0.0f);
  int n = 0;
  for (const Vertice& v : corpo.lista())
    if (v.osso == cabeca) {
      soma += v.pos;
      ++n;
    }
  // With no vertex on the head bone, the bone's own position stands in and the radius stays 0.
  m.cabeca_centro = n ? soma / float(n) : global(cabeca);
  for (const Vertice& v : corpo.lista())
    if (v.osso == cabeca) m.cabeca_raio = std::max(m.cabeca_raio, glm::distance(v.pos, m.cabeca_centro));
  m.vel_walk = vel_walk();
  m.vel_run = vel_run();
  return m;
}

}  // namespace modelos
