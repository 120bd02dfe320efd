#pragma once
// A map held in memory: a small ground and scenery table and tiles placed one by one, so
// that the drawing side can be asked about any tile without files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/scenery/desenho_vesk.h"
#include "src/world/mapa_vesk.h"
#include "tests/scenery/acesso_teste.h"

namespace cena_teste {

enum Chao : int64_t {
  GRAMA = 100, AGUA = 101, AREIA = 102, PEDRA = 103, ROCHA = 104, LAVA = 105,
  SEM_MATERIAL = 106, ESCADA_PEDRA = 107, TERRA = 108
};
enum Item : int64_t { ARVORE = 200, AREIA_POR_CIMA = 201, ARBUSTO = 202 };

inline void definir_tabelas(MapaVesk& m) {
  AcessoTeste::ground_defs(m) = {
      {GRAMA, eng::Dict{{"material", "grass"}}},
      {AGUA, eng::Dict{{"material", "water"}}},
      {AREIA, eng::Dict{{"material", "sand"}}},
      {PEDRA, eng::Dict{{"material", "stone"}}},
      {ROCHA, eng::Dict{{"material", "rock"}}},
      {LAVA, eng::Dict{{"material", "lava"}}},
      {SEM_MATERIAL, eng::Dict{{"name", "sem"}}},
      {ESCADA_PEDRA, eng::Dict{{"material", "stone"}, {"visual", "escada_desce"}}},
      {TERRA, eng::Dict{{"material", "dirt"}}},
  };
  AcessoTeste::scenery_defs(m) = {
      {ARVORE, eng::Dict{{"material", "tree"}}},
      {AREIA_POR_CIMA, eng::Dict{{"material", "none"}, {"ground_override", "sand"}}},
      {ARBUSTO, eng::Dict{{"material", "bush"}}},
  };
}

// Places a tile record; a ground of 0 leaves the tile without "ground_id".
inline void por(MapaVesk& m, int x, int y, int z, int64_t chao, std::vector<int64_t> itens = {}) {
  eng::Dict t{{"x", x}, {"y", y}};
  if (chao != 0) t.set("ground_id", chao);
  eng::Array a;
  for (int64_t i : itens) a.push_back(i);
  t.set("items", a);
  AcessoTeste::tile_lookup(m)[eng::Vec3i(x, y, z)] = t;
}

class CenaTeste : public ::testing::Test {
 protected:
  void SetUp() override { definir_tabelas(mapa); }
  MapaVesk mapa;
  DesenhoVesk desenho{mapa};
};

}  // namespace cena_teste
