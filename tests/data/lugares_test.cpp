// The places that the game's rules and its self-check walk to, each with the kind it must have.
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "tests/data/dados.h"
#include "tests/data/dados_campos.h"

namespace {

// Holds the shipped map to the tiles and counts that the rules depend on. One table pairs
// coordinates with a Tipo, and the first test lets that kind choose the map query that judges the
// row. The later tests share no results with it: they flood the sewer from its ladder, sweep the
// tiles for torches and plants, measure spawn distances and scan squares around fixed listening
// points. They read the map through the fixture's mapa, which lambdas without a capture use too,
// so it cannot become a per-object member without changing them.
enum class Tipo { Andavel, Bloqueado, Material, Item, Chao, Escada, Existe, Bau };

struct Lugar {
  Tile3 p;
  Tipo tipo;
  // Item and Chao rows pass this text to std::stoi, which throws on anything that does not start
  // with a number. Andavel, Bloqueado and Existe rows use it only in the failure trace.
  std::string valor;  // material, item id, ground id, stair "delta kind", or chest id
};

// A tile may appear in several rows, since each row makes one claim: {32113, 32214, 7} must both
// hold a tree and be blocked. A larger z is further down, so the grate on floor 7 leads by 1 to
// floor 8 and the ladder there leads back by -1.
const std::vector<Lugar> LUGARES = {
    // Temple and the plaza north of it.
    {{32097, 32219, 7}, Tipo::Andavel, ""},
    {{32098, 32219, 7}, Tipo::Existe, ""},
    {{32097, 32210, 7}, Tipo::Andavel, ""},
    {{32108, 32211, 7}, Tipo::Material, "pillar"},
    {{32109, 32211, 7}, Tipo::Andavel, ""},
    {{32113, 32214, 7}, Tipo::Material, "tree"},
    {{32113, 32214, 7}, Tipo::Bloqueado, ""},
    {{32113, 32213, 7}, Tipo::Andavel, ""},
    {{32113, 32215, 7}, Tipo::Andavel, ""},
    {{32105, 32201, 7}, Tipo::Andavel, ""},
    {{32108, 32207, 7}, Tipo::Material, "board"},
    {{32097, 32200, 7}, Tipo::Item, "1741"},
    {{32106, 32209, 7}, Tipo::Existe, ""},
    // Sewer.
    {{32097, 32205, 7}, Tipo::Escada, "1 grate"},
    {{32097, 32205, 8}, Tipo::Escada, "-1 ladder"},
    {{32100, 32200, 8}, Tipo::Andavel, ""},
    {{32110, 32216, 8}, Tipo::Andavel, ""},
    {{32109, 32187, 8}, Tipo::Bau, "bau_trancado"},
    // Balcony stair.
    {{32110, 32207, 7}, Tipo::Escada, "-1 stairs"},
    {{32110, 32207, 6}, Tipo::Andavel, ""},
    {{32112, 32206, 6}, Tipo::Material, "pillar"},
    {{32112, 32208, 6}, Tipo::Material, "pillar"},
    {{32110, 32212, 7}, Tipo::Andavel, ""},
    // Village pieces.
    {{32100, 32195, 7}, Tipo::Material, "wall_stone"},
    {{32083, 32201, 6}, Tipo::Item, "1710"},
    {{32083, 32201, 6}, Tipo::Item, "1717"},
    {{32063, 32224, 7}, Tipo::Item, "1754"},
    {{32070, 32224, 7}, Tipo::Material, "livro"},
    {{32073, 32188, 7}, Tipo::Material, "trigo"},
    {{32062, 32191, 7}, Tipo::Item, "11880"},
    {{32062, 32194, 7}, Tipo::Item, "11885"},
    {{32060, 32192, 7}, Tipo::Item, "11865"},
    {{32062, 32192, 7}, Tipo::Chao, "405"},
    {{32062, 32193, 7}, Tipo::Chao, "405"},
    {{32058, 32264, 7}, Tipo::Andavel, ""},
    {{32056, 32264, 7}, Tipo::Material, "wall_wood"},
    {{32058, 32266, 7}, Tipo::Material, "door"},
    {{32058, 32265, 7}, Tipo::Andavel, ""},
    {{32058, 32267, 7}, Tipo::Andavel, ""},
    {{32058, 32264, 6}, Tipo::Chao, "405"},
    {{32062, 32272, 7}, Tipo::Andavel, ""},
    {{32058, 32260, 7}, Tipo::Andavel, ""},
    {{32065, 32225, 7}, Tipo::Item, "1212"},
    {{32064, 32225, 7}, Tipo::Andavel, ""},
    {{32055, 32299, 7}, Tipo::Chao, "231"},
    {{32055, 32302, 7}, Tipo::Chao, "4608"},
    {{32060, 32171, 7}, Tipo::Andavel, ""},
    {{32060, 32172, 7}, Tipo::Andavel, ""},
    {{32060, 32170, 7}, Tipo::Andavel, ""},
    {{32061, 32171, 7}, Tipo::Andavel, ""},
    {{32060, 32169, 7}, Tipo::Andavel, ""},
    {{32062, 32172, 7}, Tipo::Andavel, ""},
    // Field, hills and the straight walk.
    {{32141, 32149, 7}, Tipo::Andavel, ""},
    {{32143, 32145, 7}, Tipo::Chao, "919"},
    {{32141, 32140, 7}, Tipo::Andavel, ""},
    {{32140, 32140, 7}, Tipo::Andavel, ""},
    {{32142, 32140, 7}, Tipo::Andavel, ""},
    {{32076, 32151, 7}, Tipo::Andavel, ""},
    {{32101, 32088, 7}, Tipo::Andavel, ""},
    {{32097, 32160, 7}, Tipo::Andavel, ""},
    {{32097, 32142, 7}, Tipo::Andavel, ""},
    {{32075, 32011, 7}, Tipo::Existe, ""},
    // Floors 8 and 9.
    {{32160, 32200, 8}, Tipo::Andavel, ""},
    {{32167, 32201, 8}, Tipo::Bau, "ursmoor_quest"},
    {{32166, 32216, 8}, Tipo::Chao, "468"},
    {{32166, 32216, 8}, Tipo::Andavel, ""},
    {{32165, 32216, 8}, Tipo::Andavel, ""},
    {{32165, 32217, 8}, Tipo::Andavel, ""},
    {{32166, 32216, 9}, Tipo::Andavel, ""},
    {{32179, 32224, 9}, Tipo::Bau, "dragon_corpse_quest"},
    {{32170, 32199, 8}, Tipo::Bau, "present_quest"},
    {{32169, 32200, 8}, Tipo::Andavel, ""},
    {{32135, 32111, 8}, Tipo::Andavel, ""},
    {{32019, 32237, 9}, Tipo::Chao, "469"},
    {{32019, 32237, 9}, Tipo::Escada, "0"},
    {{32183, 32209, 9}, Tipo::Item, "1492"},
    {{32183, 32214, 9}, Tipo::Andavel, ""},
    {{32165, 32148, 9}, Tipo::Andavel, ""},
    {{32070, 32068, 9}, Tipo::Andavel, ""},
    {{32176, 32132, 9}, Tipo::Bau, "pick_quest"},
    {{32020, 32245, 9}, Tipo::Andavel, ""},
    // Upper floors.
    {{32082, 32181, 6}, Tipo::Escada, "-1 ladder"},
    {{32082, 32181, 5}, Tipo::Escada, "1 stairs"},
    {{32102, 32133, 6}, Tipo::Bau, "chave_de_cobre"},
    {{32059, 32181, 6}, Tipo::Bau, "doublet_quest"},
    {{32137, 32170, 4}, Tipo::Bau, "combat_knife_quest"},
    {{32073, 32103, 5}, Tipo::Bau, "rapier_quest"},
    {{32005, 32139, 3}, Tipo::Bau, "studded_legs_quest"},
    // Floor 7 chests.
    {{32171, 32197, 7}, Tipo::Bau, "short_sword_quest"},
    {{32172, 32169, 7}, Tipo::Bau, "studded_shield_quest"},
    {{32172, 32169, 7}, Tipo::Material, "tree"},
    {{32172, 32169, 7}, Tipo::Bloqueado, ""},
    {{32170, 32198, 7}, Tipo::Andavel, ""},
    // Floors 11 and 12.
    {{32182, 32145, 11}, Tipo::Existe, ""},
    {{32177, 32148, 11}, Tipo::Material, "door"},
    {{32175, 32145, 11}, Tipo::Bau, "orrenhall_katana"},
    {{32174, 32149, 11}, Tipo::Bau, "orrenhall_elmo"},
    {{31987, 32229, 11}, Tipo::Existe, ""},
    {{31986, 32230, 11}, Tipo::Material, "door"},
    {{31977, 32209, 12}, Tipo::Bau, "goblin_temple_quest"},
    {{32112, 32048, 12}, Tipo::Bau, "ashvault"},
    {{32113, 32052, 12}, Tipo::Andavel, ""},
    {{32061, 32077, 11}, Tipo::Item, "1496"},
    {{32061, 32076, 11}, Tipo::Andavel, ""},
    {{32116, 32056, 12}, Tipo::Item, "1495"},
    {{32114, 32057, 12}, Tipo::Existe, ""},
};

// Scans the whole stack, so the position of the item and whatever else lies there do not matter.
// That lets {32083, 32201, 6} be asked for 1710 and for 1717 in separate rows.
bool tem_item(const eng::Dict& t, int id) {
  for (const eng::Variant& v : t.get_array("items"))
    if (v.to_int() == id) return true;
  return false;
}

}  // namespace

TEST_F(DadosTest, EveryNamedPlaceExistsWithItsKind) {
  // Read once before the loop, because every Bau row searches the same list.
  eng::Array baus = ler("data/quests.json").to_dict().get_array("baus");
  for (const Lugar& l : LUGARES) {
    SCOPED_TRACE(testing::Message() << l.p.x << "," << l.p.y << "," << l.p.z << " " << l.valor);
    auto t = mapa->get_tile(l.p.x, l.p.y, l.p.z);
    // A missing tile ends the whole test here, since the Item case dereferences t. A tile of the
    // wrong kind fails an EXPECT instead, so the remaining rows still get checked.
    ASSERT_TRUE(t.has_value());
    switch (l.tipo) {
      case Tipo::Andavel: EXPECT_TRUE(mapa->is_walkable(l.p.x, l.p.y, l.p.z)); break;
      case Tipo::Bloqueado: EXPECT_FALSE(mapa->is_walkable(l.p.x, l.p.y, l.p.z)); break;
      case Tipo::Material: EXPECT_EQ(mapa->scenery_material(l.p.x, l.p.y, l.p.z), l.valor); break;
      case Tipo::Item: EXPECT_TRUE(tem_item(*t, std::stoi(l.valor))); break;
      case Tipo::Chao: EXPECT_EQ(mapa->ground_id(l.p.x, l.p.y, l.p.z), std::stoi(l.valor)); break;
      // The has_value check above has already proved all that this kind asks.
      case Tipo::Existe: break;
      case Tipo::Escada: {
        int d = mapa->get_stair_delta(l.p.x, l.p.y, l.p.z);
        // Builds the text in the form the table uses: delta 1 with kind "grate" gives "1 grate". A
        // delta of 0 gives a bare "0" without a kind, which is what the row for {32019, 32237, 9}
        // expects.
        std::string visto = d ? std::to_string(d) + " " + mapa->get_stair_kind(l.p.x, l.p.y, l.p.z) : "0";
        EXPECT_EQ(visto, l.valor);
        break;
      }
      case Tipo::Bau: {
        bool achou = false;
        for (const eng::Variant& b : baus) {
          eng::Dict r = b.to_dict();
          eng::Array pos = r.get_array("pos");
          // Id and all three coordinates must match within the same entry, so a chest moved in the
          // quest file without its row here fails even though its id still exists.
          if (r.get_string("id") == l.valor && pos.get_int(0) == l.p.x && pos.get_int(1) == l.p.y &&
              pos.get_int(2) == l.p.z)
            achou = true;
        }
        EXPECT_TRUE(achou);
        break;
      }
    }
  }
}

TEST_F(DadosTest, TempleIsTheManifestTownAndFreeOfLooseItems) {
  // Only the first town of the manifest counts as the temple town, so the order of that list
  // matters.
  eng::Dict templo = ler("data/map/manifest.json").to_dict().get_dict("map_metadata").get_array("towns").get(0).to_dict().get_dict("temple");
  // Three sources must agree on the temple: the manifest, the constant in MapaVesk and the
  // spawn_temple of the loaded map. Moving the temple means changing them together.
  EXPECT_EQ(eng::Vec3i(templo.get_int("x"), templo.get_int("y"), templo.get_int("z")), MapaVesk::TEMPLO);
  EXPECT_EQ(mapa->spawn_temple, MapaVesk::TEMPLO);
  EXPECT_FALSE(MapaVesk::subterraneo(MapaVesk::TEMPLO.z));
  const std::set<int> SOLTOS = {1987, 2382, 2651, 2650, 2666, 2050, 2148, 2388, 2677, 2671,
                                2120, 2649, 2467, 2554, 2389, 2512, 2667, 2484, 2398, 2643};
  // Covers 29 by 29 tiles on floor 7, x from 32083 to 32111 and y from 32205 to 32233. Absent
  // tiles are skipped, and one listed id anywhere in a stack is enough to fail.
  for (int dy = -14; dy <= 14; ++dy)
    for (int dx = -14; dx <= 14; ++dx)
      if (auto t = mapa->get_tile(32097 + dx, 32219 + dy, 7)) {
        for (const eng::Variant& v : t->get_array("items")) EXPECT_FALSE(SOLTOS.count(int(v.to_int())));
      }
  // The block of nine is centred one tile east of the temple, so it spans x 32097 to 32099 and
  // includes the temple tile at its western edge. The tiles must exist but need not be walkable.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) EXPECT_TRUE(mapa->get_tile(32098 + dx, 32219 + dy, 7).has_value());
}

// The ambience calls floor 8 inside the village the sewer and any other underground floor a
// cave: every tile one can walk to from the ladder under the plaza grate must lie in the
// village, and the caves that open from the fields must lie outside it.
TEST_F(DadosTest, TheSewerLiesInTheVillageAndTheFieldCavesOutside) {
  const eng::Vec3i escada{32097, 32205, 8};
  // Both are ASSERTs because a flood that starts on a blocked tile or on a surface floor would say
  // nothing about the sewer.
  ASSERT_TRUE(MapaVesk::subterraneo(escada.z));
  ASSERT_TRUE(mapa->is_walkable(escada.x, escada.y, escada.z));
  // A tile is marked when it is pushed, not when it is popped, so it enters fila once even if
  // several neighbours reach it.
  std::set<std::pair<int, int>> vistos{{escada.x, escada.y}};
  // Used as a stack, taken from the back. The visiting order has no effect on the result, because
  // each reachable tile is checked whichever way the flood runs.
  std::vector<eng::Vec2i> fila{{escada.x, escada.y}};
  // The cap keeps a leak into a huge area from running on. It is tested once per popped tile, and
  // one tile can add up to eight neighbours, so the final size may pass 20000 slightly.
  while (!fila.empty() && vistos.size() < 20000) {
    const eng::Vec2i p = fila.back();
    fila.pop_back();
    EXPECT_TRUE(MapaVesk::na_vila({p.x, p.y, escada.z}, mapa->spawn_temple)) << p.x << "," << p.y;
    // Diagonal steps count even between two blocked tiles, so the flood covers at least what
    // orthogonal walking would. It stays on the ladder's floor and follows no stairs.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (mapa->is_walkable(p.x + dx, p.y + dy, escada.z) && vistos.insert({p.x + dx, p.y + dy}).second)
          fila.push_back({p.x + dx, p.y + dy});
  }
  // The lower bound rejects a flood that hardly left the ladder, which would pass the village
  // check with almost nothing tested. The upper bound rejects one that the cap cut short, leaving
  // tiles unchecked.
  EXPECT_GT(vistos.size(), 200u);
  EXPECT_LT(vistos.size(), 20000u);
  for (const eng::Vec3i caverna : {eng::Vec3i{32150, 32205, 8}, eng::Vec3i{32128, 32121, 8}}) {
    EXPECT_TRUE(mapa->is_walkable(caverna.x, caverna.y, caverna.z)) << caverna.x << "," << caverna.y;
    EXPECT_FALSE(MapaVesk::na_vila(caverna, mapa->spawn_temple)) << caverna.x << "," << caverna.y;
  }
}

TEST_F(DadosTest, FieldsWallTorchesPlantsAndMountains) {
  auto fields = campos();
  for (Tile3 p : {Tile3{32137, 32107, 11}, Tile3{32128, 32061, 12}, Tile3{32061, 32077, 11}, Tile3{32183, 32209, 9}}) {
    bool fere = false;
    for (const eng::Variant& v : mapa->get_tile(p.x, p.y, p.z).value_or(eng::Dict{}).get_array("items"))
      fere |= fields.count(int(v.to_int())) && fields[int(v.to_int())].fere;
    EXPECT_TRUE(fere) << p.x << "," << p.y << "," << p.z;
  }
  // These ids must be in the table, since at throws for an absent key, and yet have fere unset.
  EXPECT_FALSE(fields.at(1494).fere);
  EXPECT_FALSE(fields.at(1506).fere);
  // A free neighbour beside the lair fire.
  EXPECT_TRUE(mapa->is_walkable(32182, 32209, 9) || mapa->is_walkable(32184, 32209, 9));

  const std::set<std::string> PLANTAS = {"trigo", "flor", "planta_brejo", "folhagem", "capim_seco",
                                         "folhas_chao", "cogumelo"};
  int plantas = 0, tochas = 0, soltas = 0, rocha_amostra = 0;
  // An absent tile counts as having no wall. Calling rfind with position 0 is a prefix test, so
  // "wall_stone" and "wall_wood" both match while a name with "wall_" further in does not.
  auto parede = [&](int x, int y, int z) {
    auto t = mapa->get_tile(x, y, z);
    if (!t) return false;
    for (const eng::Variant& v : t->get_array("items"))
      if (cenario(int(v.to_int())).get_string("material").rfind("wall_", 0) == 0) return true;
    return false;
  };
  for (const auto& [p, t] : tiles()) {
    for (const eng::Variant& v : t.get_array("items")) {
      std::string m = cenario(int(v.to_int())).get_string("material");
      // Counts items, not tiles, so two plants in one stack add two. It must stay above the
      // continue, which leaves the loop body for everything but wall torches.
      if (PLANTAS.count(m)) ++plantas;
      if (m != "tocha_parede") continue;
      ++tochas;
      // A torch may hang on a wall in its own tile or in one of the four orthogonal neighbours. A
      // wall that touches only diagonally leaves it loose.
      if (!parede(p.x, p.y, p.z) && !parede(p.x, p.y - 1, p.z) && !parede(p.x + 1, p.y, p.z) &&
          !parede(p.x, p.y + 1, p.z) && !parede(p.x - 1, p.y, p.z))
        ++soltas;
    }
    // Samples a box of 26 by 24 tiles, since the upper limits are exclusive: x 32064 to 32089 and
    // y 32140 to 32163.
    if (p.z == 7 && p.x >= 32064 && p.x < 32090 && p.y >= 32140 && p.y < 32164 && mapa->ground_id(p.x, p.y, 7) == 919)
      ++rocha_amostra;
  }
  EXPECT_GT(plantas, 3000);
  // Without this minimum, the demand for zero loose torches would also pass on a map with no
  // torches at all.
  EXPECT_GT(tochas, 100);
  EXPECT_EQ(soltas, 0);
  EXPECT_GT(rocha_amostra, 20);
  for (Tile3 p : {Tile3{32100, 32195, 7}, Tile3{32099, 32199, 7}, Tile3{32096, 32199, 7}}) {
    bool tocha = false;
    for (const eng::Variant& v : mapa->get_tile(p.x, p.y, p.z).value_or(eng::Dict{}).get_array("items"))
      tocha |= cenario(int(v.to_int())).get_string("material") == "tocha_parede";
    EXPECT_TRUE(tocha) << p.x << "," << p.y;
  }
}

TEST_F(DadosTest, HuntingSpotHasMonstersAroundAndATestTree) {
  const std::set<std::string> PASSIVOS = {"Ovelha", "Cervo", "Coelho", "Raposa", "Fauna da Ilha"};
  eng::Dict criaturas = mapping().get_dict("creatures");
  std::vector<int> distancias;
  for (const eng::Variant& v : ler("data/map/spawns.json").to_array()) {
    eng::Dict s = v.to_dict();
    int tipo = int(s.get_int("type_id"));
    // A spawn without a z counts as floor 7, so it is kept. Type ids below 300 are dropped before
    // the name lookup.
    if (tipo < 300 || s.get_int("z", 7) != 7) continue;
    if (PASSIVOS.count(criaturas.get_dict(std::to_string(tipo)).get_string("name"))) continue;
    // The larger of the two axis distances, so a radius describes a square. A spawn at (32145,
    // 32140) is 4 and 9 away and is stored as 9.
    distancias.push_back(std::max(std::abs(int(s.get_int("x")) - 32141), std::abs(int(s.get_int("y")) - 32149)));
  }
  // One spawn within 4 satisfies all four radii. Testing each of them shows on failure how far out
  // the emptiness reaches.
  for (int raio : {4, 9, 24, 60})
    EXPECT_TRUE(std::any_of(distancias.begin(), distancias.end(), [&](int d) { return d <= raio; })) << raio;
  // Pure arithmetic on the two fixed points: they lie 44 and 70 apart, so the distance is 70. It
  // fails only when someone edits a coordinate here.
  EXPECT_GT(std::max(std::abs(32141 - 32097), std::abs(32149 - 32219)), 38);
  // The tree test: a tree near (32127, 32143) with a walkable tile north and, in the five tiles
  // south, no tree and nothing that stops the camera (sight blocked by rock, or by a piece that
  // is neither a wall nor a tree).
  auto para_camera = [](int x, int y) {
    // The order decides the answer: a tile that does not block sight never stops the camera, rock
    // ground does whatever stands on it, and only then does the scenery piece get its exemption as
    // a wall or a tree.
    if (!mapa->blocks_sight(x, y, 7)) return false;
    if (mapa->ground_material(x, y, 7) == "rock") return true;
    std::string m = mapa->scenery_material(x, y, 7);
    return m.rfind("wall", 0) != 0 && m != "tree";
  };
  bool achou = false;
  // Searches square rings outward from the centre, so a nearer ring is tried before a farther one.
  // All three loops test achou and stop at the first tree that fits.
  for (int r = 0; r <= 15 && !achou; ++r)
    for (int dy = -r; dy <= r && !achou; ++dy)
      for (int dx = -r; dx <= r && !achou; ++dx) {
        // Keeps only the rim of the ring, as smaller values of r have covered the inside. At r = 2
        // the offset (1, 1) is skipped and (2, 1) is tried.
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        int x = 32127 + dx, y = 32143 + dy;
        if (mapa->scenery_material(x, y, 7) != "tree" || !mapa->is_walkable(x, y - 1, 7)) continue;
        bool livre = true;
        for (int k = 1; k <= 5; ++k)
          livre &= mapa->scenery_material(x, y + k, 7) != "tree" && !para_camera(x, y + k);
        // Assigning is enough here, because the loops only continue while achou is false, so no
        // earlier success can be overwritten.
        achou = livre;
      }
  EXPECT_TRUE(achou);
  // The open straight east of the straight start: walkable and in line of sight.
  for (int x = 32117; x <= 32127; ++x) {
    EXPECT_TRUE(mapa->is_walkable(x, 32155, 7)) << x;
    EXPECT_FALSE(mapa->blocks_sight(x, 32155, 7)) << x;
  }
}

TEST_F(DadosTest, TheSoundscapeFindsTorchesSeaAndForgeWhereItListens) {
  // Sources within the 33 x 33 tiles that the soundscape scans around the listener.
  auto conta = [](Tile3 c, auto fonte) {
    int n = 0;
    for (int y = c.y - 16; y <= c.y + 16; ++y)
      for (int x = c.x - 16; x <= c.x + 16; ++x) n += fonte(x, y, c.z);
    return n;
  };
  EXPECT_GT(conta({32097, 32219, 7}, [](int x, int y, int z) {
              std::string m = mapa->scenery_material(x, y, z);
              return m == "torch" || m == "braseiro" || m == "tocha_parede";
            }), 0);
  EXPECT_GT(conta({32055, 32299, 7}, [](int x, int y, int z) {
              // Water counts only at the shore, where an orthogonal neighbour exists and has other
              // ground. Open water and water at the edge of the map add nothing, so a centre far
              // out at sea would count zero.
              if (mapa->ground_material(x, y, z) != "water") return false;
              for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (mapa->get_tile(x + dx, y + dy, z) && mapa->ground_material(x + dx, y + dy, z) != "water")
                  return true;
              return false;
            }), 0);
  EXPECT_GT(conta({32083, 32207, 7}, [](int x, int y, int z) { return mapa->scenery_material(x, y, z) == "workbench"; }),
            0);
}
