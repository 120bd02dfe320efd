#pragma once
// The 65-bone humanoid: its skeleton under the rig's bone names, a dressed low-poly body bound
// to it, and its clips. Creatures that walk on two legs use it with their own proportions.
#include <string>
#include <vector>

#include "tools/models/esqueleto.h"

namespace modelos {

// How one humanoid looks.
struct Aparencia {
  float escala = 1.0f;      // overall size
  float largura = 1.0f;     // shoulders and limbs across
  bool feminino = false;
  glm::vec3 pele{0.85f, 0.66f, 0.52f};
  glm::vec3 cabelo{0.30f, 0.20f, 0.12f};
  glm::vec3 tronco{0.55f, 0.45f, 0.30f};  // shirt, robe or armour
  glm::vec3 pernas{0.35f, 0.30f, 0.25f};
  glm::vec3 botas{0.25f, 0.18f, 0.12f};
  glm::vec3 detalhe{0.70f, 0.60f, 0.20f};  // belt, trim
  enum class Roupa { Tunica, Manto, Armadura, Couro, Ossos, Pedra, Veu } roupa = Roupa::Tunica;
  bool chapeu = false, elmo = false, capuz = false, chifres = false, sem_cabelo = false, asas = false;
  glm::vec3 olhos{0.08f, 0.06f, 0.05f};
};

struct Medidas {
  float altura = 0, pe_y = 0, cabeca_raio = 0;
  glm::vec3 cabeca_centro{0.0f}, aabb_min{0.0f}, aabb_max{0.0f};
  float vel_walk = 0, vel_run = 0;
};

class Humanoide {
 public:
  explicit Humanoide(const Aparencia& a);

  const std::vector<Osso>& ossos() const { return esq_.ossos(); }
  int osso(const std::string& nome) const { return esq_.osso(nome); }
  // The dressed body; without fingers it stays within a map piece's budget (statues).
  MalhaGerada corpo(bool dedos) const;
  // Hero clips, or a creature's (with the three strike phases and no run).
  std::vector<Clipe> clipes(bool criatura) const;
  Medidas medir(const MalhaGerada& corpo) const;
  // Ground speed of the feet in the walk and run clips at speed 1, in model units.
  float vel_walk() const;
  float vel_run() const;

 private:
  void montar_esqueleto();
  // Bones take the rig's "mixamorig_" names and the humanoid's size.
  int add(const std::string& nome, const std::string& pai, glm::vec3 pos);
  glm::vec3 global(int osso) const { return esq_.global(osso); }

  Aparencia a_;
  Esqueleto esq_;
};

}  // namespace modelos
