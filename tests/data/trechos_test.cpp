// Open ground that the walking, queueing and reading checks search for near their pinned tiles,
// searched in the order those checks use.
#include "tests/data/dados.h"
#include "tests/data/dados_campos.h"

namespace {

const eng::Vec3i M6_INI{32117, 32155, 7};

class TrechosTest : public DadosTest {
 protected:
  // Walkable, no stair and no magic field: a tile a walk test may cross.
  static bool livre(int x, int y, int z = 7) {
    static const auto CAMPOS = campos();
    if (!mapa->is_walkable(x, y, z) || mapa->get_stair_delta(x, y, z) != 0) return false;
    for (const eng::Variant& v : mapa->get_tile(x, y, z).value_or(eng::Dict{}).get_array("items"))
      if (CAMPOS.count(int(v.to_int()))) return false;
    return true;
  }
  // The greedy walk from s toward d, at most 40 steps, over free tiles outside protected zones
  // and through no door that opens without a key.
  static bool rota_livre(eng::Vec3i s, eng::Vec3i d) {
    eng::Vec3i p = s;
    for (int i = 0; i < 40 && (p.x != d.x || p.y != d.y); ++i) {
      p.x += std::clamp(d.x - p.x, -1, 1);
      p.y += std::clamp(d.y - p.y, -1, 1);
      if (!livre(p.x, p.y) || mapa->porta_abrivel(p.x, p.y, 7, false) || mapa->is_protected_zone(p.x, p.y, 7))
        return false;
    }
    return true;
  }
};

}  // namespace

TEST_F(TrechosTest, TheStraightStartHasTheStretchesOfTheGaitAndKeyboardChecks) {
  // A diagonal of 4 to 8 steps and then 4 straight along x, free both ways, within 10 x 12.
  bool trecho = false;
  for (int ox = -10; ox <= 10 && !trecho; ++ox)
    for (int oy = -12; oy <= 12 && !trecho; ++oy) {
      eng::Vec3i s{M6_INI.x + ox, M6_INI.y + oy, 7};
      if (!mapa->is_walkable(s.x, s.y, 7)) continue;
      for (auto [dx, dy] : {std::pair{1, 1}, {1, -1}, {-1, 1}, {-1, -1}})
        for (int nd : {8, 6, 4}) {
          eng::Vec3i d{s.x + dx * (nd + 4), s.y + dy * nd, 7};
          trecho |= rota_livre(s, d) && rota_livre(d, s);
        }
    }
  EXPECT_TRUE(trecho) << "diagonal + reta";
  EXPECT_TRUE(rota_livre({M6_INI.x + 8, M6_INI.y, 7}, M6_INI)) << "monstro ate o heroi";

  // A free 5 x 9 rectangle reaching 4 east and 8 north, and a free diagonal of 7 toward the
  // north-west whose corners can be passed, within 24 east or west, 14 north and 24 south.
  bool retangulo = false, diagonal = false;
  for (int ox = -24; ox <= 24; ++ox)
    for (int oy = -14; oy <= 24; ++oy) {
      int sx = M6_INI.x + ox, sy = M6_INI.y + oy;
      bool r = true;
      for (int i = 0; i <= 4 && r; ++i)
        for (int j = 0; j <= 8 && r; ++j) r = livre(sx + i, sy - j);
      retangulo |= r;
      bool d = true;
      for (int i = 0; i <= 6 && d; ++i) {
        d = livre(sx - i, sy - i);
        if (i > 0) d = d && (mapa->is_walkable(sx - i + 1, sy - i, 7) || mapa->is_walkable(sx - i, sy - i + 1, 7));
      }
      diagonal |= d;
    }
  EXPECT_TRUE(retangulo) << "retangulo 5x9";
  EXPECT_TRUE(diagonal) << "diagonal de 7";
}

TEST_F(TrechosTest, TheFieldHasAMeleeWalkerForTheChaseChecks) {
  // The first live monster of floor 7 that is not passive fauna walks and strikes in melee.
  const std::set<std::string> PASSIVOS = {"Ovelha", "Cervo", "Coelho", "Raposa", "Fauna da Ilha"};
  const std::set<std::string> PULANTES = {"rodent", "quadruped", "woolly", "antlered"};
  bool achou = false;
  for (const eng::Variant& v : mapa->spawns_all) {
    eng::Dict s = v.to_dict();
    eng::Dict c = mapa->get_creature_def(s.get_int("type_id", 309));
    if (s.get_int("type_id", 309) < 300 || s.get_int("z", 7) != 7 || PASSIVOS.count(c.get_string("name"))) continue;
    achou |= c.get_int("range", 1) <= 1 && !PULANTES.count(c.get_string("shape", "blob"));
  }
  EXPECT_TRUE(achou);
}

TEST_F(TrechosTest, OzusCounterHasRoomForTheQueueOfVolunteers) {
  eng::Vec3i balcao = mapa->find_nearest_walkable({32105, 32201, 7}, 2);
  int tiles = 0;
  for (int oy = -9; oy <= 9; ++oy)
    for (int ox = -9; ox <= 9; ++ox) {
      int x = 32105 + ox, y = 32200 + oy;
      if (std::max(std::abs(ox), std::abs(oy)) < 6 || !mapa->is_walkable(x, y, 7)) continue;
      auto rota = mapa->find_path_longo({x, y}, {balcao.x, balcao.y}, 7);
      if (!rota.empty() && rota.size() <= 30) ++tiles;
    }
  EXPECT_GE(tiles, 8);
}

TEST_F(TrechosTest, TheSignReadsFromAfarAndTheBookFromBesideIt) {
  eng::Dict leitura = ler("data/leitura.json").to_dict();
  std::set<int64_t> de_longe;
  for (const eng::Variant& v : leitura.get_array("de_longe")) de_longe.insert(v.to_int());
  auto legivel = [&](int x, int y, int z) {
    eng::Array itens = mapa->get_tile(x, y, z).value_or(eng::Dict{}).get_array("items");
    for (size_t i = itens.size(); i-- > 0;) {
      int64_t id = itens.get_int(i);
      if (de_longe.count(id) || leitura.get_dict("padrao").has(std::to_string(id))) return id;
    }
    return int64_t(0);
  };
  EXPECT_TRUE(de_longe.count(legivel(32108, 32207, 7)));
  int64_t livro = legivel(32070, 32224, 7);
  ASSERT_NE(livro, 0);
  EXPECT_FALSE(de_longe.count(livro));
  // A start 3 to 6 tiles from the tile beside the book with a short route to it.
  eng::Vec3i lado = mapa->find_nearest_walkable({32070, 32224, 7}, 1);
  bool inicio = false;
  for (int r = 3; r <= 6 && !inicio; ++r)
    for (int dx = -r; dx <= r && !inicio; ++dx)
      for (int dy = -r; dy <= r && !inicio; ++dy) {
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        int x = lado.x + dx, y = lado.y + dy;
        inicio = mapa->is_walkable(x, y, 7) && !mapa->find_path({x, y}, {lado.x, lado.y}, 7, 160, true).empty();
      }
  EXPECT_TRUE(inicio);
}
