// Piece keys written and read back: body, yaw and region, and the numbered variants of a body.
#include <gtest/gtest.h>

#include "src/models/chave_peca.h"

namespace {

struct CasoChave {
  const char* texto;
  const char* corpo;
  // Empty means that the key has no yaw part. That differs from a yaw of 0, which is written as
  // "|0" and must survive the round trip.
  std::optional<int> giro;
  const char* regiao;
};

// The yaw follows "|" and the region follows "@". A "#" or ":" stays in the body, so
// "flor#3@2005_2013" splits into "flor#3" and "2005_2013".
TEST(ChavePeca, KeysReadBackIntoTheirPartsAndWriteTheSameText) {
  const CasoChave casos[] = {
      {"door", "door", std::nullopt, ""},
      {"door|90", "door", 90, ""},
      {"pw:tocha_parede:fora|0", "pw:tocha_parede:fora", 0, ""},
      {"wall_wood:r:1|90", "wall_wood:r:1", 90, ""},
      {"glb:prop_cama:0:m1|90", "glb:prop_cama:0:m1", 90, ""},
      {"flor#3@2005_2013", "flor#3", std::nullopt, "2005_2013"},
      {"tufo@-1_0", "tufo", std::nullopt, "-1_0"},
      {"bush#g:prop_arbusto_1", "bush#g:prop_arbusto_1", std::nullopt, ""},
  };
  for (const CasoChave& c : casos) {
    SCOPED_TRACE(c.texto);
    const ChavePeca k = ChavePeca::ler(c.texto);
    EXPECT_EQ(k.corpo, c.corpo);
    EXPECT_EQ(k.giro, c.giro);
    EXPECT_EQ(k.regiao, c.regiao);
    EXPECT_EQ(k.texto(), c.texto);
    // True only when the key has neither yaw nor region. "door|0" would not count as a bare body,
    // since its yaw is present.
    EXPECT_EQ(ChavePeca::so_corpo(c.texto), !c.giro && std::string(c.regiao).empty());
  }
}

struct CasoVariante {
  const char* corpo;
  const char* nome;
  int variante;
};

// The number may follow "#" or ":" and may be negative. Text that is no number gives 0, and a huge
// one is capped at 1,000,000,000, which still fits an int.
TEST(ChavePeca, NamesAndVariantsOfBodies) {
  const CasoVariante casos[] = {
      {"flor", "flor", 0},          {"flor#3", "flor", 3},
      {"tree#12", "tree", 12},      {"estatua#-2", "estatua", -2},
      {"mo:3", "mo", 3},            {"ponte_lateral:15", "ponte_lateral", 15},
      {"cama:1", "cama", 1},        {"rock#x", "rock", 0},
      {"cristal#99999999999", "cristal", 1'000'000'000},
  };
  for (const CasoVariante& c : casos) {
    SCOPED_TRACE(c.corpo);
    EXPECT_EQ(ChavePeca::nome(c.corpo), c.nome);
    EXPECT_EQ(ChavePeca::variante(c.corpo), c.variante);
  }
  // Writing uses "#", though reading accepts ":" too.
  EXPECT_EQ(ChavePeca::com_variante("tapete", 5), "tapete#5");
  EXPECT_EQ(ChavePeca::variante(ChavePeca::com_variante("tapete", 5)), 5);
}

}  // namespace
