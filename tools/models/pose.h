#pragma once
// Clips sampled from a pose function: every bone the function turns gets a rotation track
// and the root bone a translation track, keyed 30 times a second.
#include <functional>
#include <map>
#include <string>

#include "tools/models/escritor_glb.h"

namespace modelos {

struct Pose {
  std::map<int, glm::quat> giros;
  glm::vec3 raiz{0.0f};  // translation of the root bone from its rest
  void girar(int osso, float ang, const glm::vec3& eixo) {
    if (osso < 0) return;
    auto it = giros.find(osso);
    glm::quat q = glm::angleAxis(ang, eixo);
    giros[osso] = it == giros.end() ? q : q * it->second;
  }
};

Clipe amostrar(const std::string& nome, float duracao, int raiz, const glm::vec3& raiz_repouso,
               const std::function<Pose(float)>& pose);

// Angles at the hip and knee, and of the shin, that put a leg's foot at (dz, dy) from its hip in
// the plane of the leg (z forward, y up), for thigh and shin lengths l1 and l2; angles lean
// forward from straight down.
struct AnguloPerna {
  float coxa = 0, joelho = 0, canela = 0;
};
AnguloPerna perna_ik(float dz, float dy, float l1, float l2);

}  // namespace modelos
