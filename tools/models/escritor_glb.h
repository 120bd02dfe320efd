#pragma once
// Writes one glTF 2.0 binary: an optional skeleton of bones resting by translation, one mesh
// (skinned when there is a skeleton), a standard material with vertex colours or an embedded
// PNG, and clips of bone rotations and translations.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tools/models/malha_gerada.h"

namespace modelos {

struct Osso {
  std::string nome;
  int pai = -1;
  glm::vec3 pos{0.0f};  // rest translation from the parent
};

struct Trilha {
  int osso = 0;
  bool posicao = false;  // translation keys, else rotation keys
  std::vector<float> tempos;
  std::vector<glm::quat> giros;
  std::vector<glm::vec3> posicoes;
};

struct Clipe {
  std::string nome;
  float duracao = 1.0f;
  std::vector<Trilha> trilhas;
};

struct Textura {
  int lado = 0;
  std::vector<unsigned char> rgba;  // lado x lado pixels
};

class EscritorGlb {
 public:
  std::vector<Osso> ossos;
  std::vector<Clipe> clipes;
  Textura textura;  // empty: the mesh is vertex-coloured
  float metal = 0.0f, aspereza = 0.8f;

  // The binary file's bytes for this mesh.
  std::vector<unsigned char> gravar(const MalhaGerada& malha, const std::string& nome) const;
};

}  // namespace modelos
