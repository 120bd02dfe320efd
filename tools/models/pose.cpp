/*
 * Samples a pose function into clip tracks and solves a two-bone leg. All poses are taken before
 * any track is written, since only then is it known which bones turn and whether the root moves.
 */
#include "tools/models/pose.h"

#include <cmath>
#include <set>

namespace modelos {

Clipe amostrar(const std::string& nome, float duracao, int raiz, const glm::vec3& raiz_repouso,
               const std::function<Pose(float)>& pose) {
  constexpr float FPS = 30.0f;
  // A clip of 0.5 s gives 15 intervals and 16 keys, both ends included; the floor of 1 keeps a
  // very short clip from dividing by zero.
  int quadros = std::max(1, int(std::round(duracao * FPS)));
  std::vector<Pose> poses;
  std::set<int> ossos;
  bool move_raiz = false;
  for (int q = 0; q <= quadros; ++q) {
    poses.push_back(pose(duracao * float(q) / float(quadros)));
    for (const auto& [o, g] : poses.back().giros) ossos.insert(o);
    move_raiz = move_raiz || glm::length(poses.back().raiz) > 1e-6f;
  }
  Clipe c{nome, duracao, {}};
  for (int o : ossos) {
    Trilha t{o, false, {}, {}, {}};
    for (int q = 0; q <= quadros; ++q) {
      t.tempos.push_back(duracao * float(q) / float(quadros));
      auto it = poses[size_t(q)].giros.find(o);
      // A bone this pose leaves alone gets the identity, so its track still has a key here.
      glm::quat g = it == poses[size_t(q)].giros.end() ? glm::quat(1, 0, 0, 0) : glm::normalize(it->second);
      // Neighbouring keys on the same side of the sphere, so that linear blends take the short way.
      if (!t.giros.empty() && glm::dot(t.giros.back(), g) < 0.0f) g = -g;
      t.giros.push_back(g);
    }
    c.trilhas.push_back(std::move(t));
  }
  if (move_raiz) {
    Trilha t{raiz, true, {}, {}, {}};
    for (int q = 0; q <= quadros; ++q) {
      t.tempos.push_back(duracao * float(q) / float(quadros));
      t.posicoes.push_back(raiz_repouso + poses[size_t(q)].raiz);
    }
    c.trilhas.push_back(std::move(t));
  }
  return c;
}

AnguloPerna perna_ik(float dz, float dy, float l1, float l2) {
  float d = std::sqrt(dz * dz + dy * dy);
  // Keeps d off zero, which the divisions need, and just short of full stretch.
  d = std::clamp(d, std::abs(l1 - l2) + 1e-4f, (l1 + l2) * 0.9995f);
  float alfa = std::atan2(dz, -dy);
  float beta = std::acos(std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f));
  float gama = std::acos(std::clamp((l2 * l2 + d * d - l1 * l1) / (2.0f * l2 * d), -1.0f, 1.0f));
  AnguloPerna a;
  // With l1 = l2 = 0.5 and the foot at (0, -0.8), alfa is 0 and beta and gama are 36.9 degrees:
  // the thigh leans 36.9 forward, the shin 36.9 back, and the knee bends 73.7.
  a.coxa = alfa + beta;
  a.canela = alfa - gama;
  a.joelho = a.coxa - a.canela;
  return a;
}

}  // namespace modelos
