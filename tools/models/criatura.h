#pragma once
// Creatures that do not walk on two legs: four-legged bodies, serpents and fliers, each with
// its own small skeleton, a body bound to it and the creature clips.
#include <string>
#include <vector>

#include "tools/models/humanoide.h"

namespace modelos {

struct FormaCriatura {
  enum class Tipo { Quadrupede, Serpente, Voa } tipo = Tipo::Quadrupede;
  float comprimento = 1.0f;  // body length
  float pernas = 0.5f;       // leg length (quadrupeds), body radius (serpents), wingspan (fliers)
  float grossura = 0.25f;    // body radius
  float cabeca = 0.15f;      // head radius
  float pescoco = 0.25f;     // neck length
  glm::vec3 cor{0.5f, 0.4f, 0.3f}, cor2{0.3f, 0.25f, 0.2f}, olhos{0.9f, 0.2f, 0.1f};
  bool chifres = false, galhada = false, la = false, cauda = true, pinca = false;
  int pares_pernas = 2;  // legs drawn per side; only the first two pairs walk
};

class Criatura {
 public:
  explicit Criatura(const FormaCriatura& f);
  const std::vector<Osso>& ossos() const { return esq_.ossos(); }
  MalhaGerada corpo() const;
  // Quadrupeds add the sniff clip.
  std::vector<Clipe> clipes(bool farejar) const;
  Medidas medir(const MalhaGerada& corpo) const;
  float vel_walk() const;
  float duracao_walk() const;
  int cabeca() const { return osso("Cabeca"); }

 private:
  int add(const std::string& nome, const std::string& pai, glm::vec3 pos) { return esq_.add(nome, pai, pos); }
  int osso(const std::string& nome) const { return esq_.osso(nome); }
  glm::vec3 global(int osso) const { return esq_.global(osso); }
  void quadrupede();
  void serpente();
  void voador();

  FormaCriatura f_;
  Esqueleto esq_;
};

}  // namespace modelos
