#include "tools/island/subsolo.h"

#include "tools/island/ids.h"

namespace ilha {

namespace {

// A chain of stairs from floor `de` down to floor `ate`, one step east per floor, each floor
// with a small room around its landing and its next way down.
Pos descida(Obra& o, Pos topo, int ate, int chao) {
  Pos p = topo;
  for (int z = topo.z; z < ate; ++z) {
    if (z > 7) o.sala(z, {p.x - 1, p.y - 2, p.x + 1, p.y + 1}, chao);
    o.escada_abaixo({p.x, p.y, z}, {p.x, p.y - 1, 0}, chao);
    Pos prox{p.x + 3, p.y, z + 1};
    o.sala(z + 1, {p.x - 1, p.y - 2, prox.x + 1, p.y + 1}, chao);
    p = prox;
  }
  return {p.x - 3, p.y, ate};
}

void esgoto(Obra& o) {
  const int z = 8, C = id::PEDRA;
  o.sala(z, {32088, 32203, 32113, 32207}, C);  // east-west tunnel under the plaza
  o.sala(z, {32095, 32185, 32100, 32218}, C);  // under the street and the temple
  o.sala(z, {32107, 32185, 32112, 32218}, C);  // east tunnel
  o.sala(z, {32095, 32185, 32112, 32189}, C);  // north tunnel
  o.sala(z, {32096, 32212, 32111, 32214}, C);  // under the temple steps
  // Ladder under the grate; a side stair by the temple.
  o.mapa.item(32097, 32205, z, id::ESCADA_MAO);
  o.escada_abaixo({32112, 32217, 7}, {32112, 32216, 0}, C);
  o.mapa.item(32109, 32187, z, id::BAU);
  for (auto [x, y, i] : {std::tuple{32099, 32190, id::TEIA}, {32111, 32200, 7538}, {32096, 32215, id::OSSOS},
                         {32104, 32207, id::BALDE}, {32088, 32203, 2230}})
    o.mapa.item(x, y, z, i);
}

void cavernas_ursmoor(Obra& o) {
  const int C = id::CAVERNA;
  o.escada_abaixo({32150, 32205, 7}, {32150, 32204, 0}, C);
  o.sala(8, {32147, 32202, 32157, 32207}, C);
  o.sala(8, {32156, 32195, 32168, 32206}, C);  // the Ursmoor room
  o.sala(8, {32169, 32196, 32172, 32202}, C);  // the alcove with the present chest
  for (auto [x, y] : {std::pair{32159, 32203}, {32160, 32203}, {32161, 32203}, {32160, 32204}})
    o.mapa.chao(x, y, 8, id::ROCHA);
  o.pecas(8, {
      {32167, 32201, id::BAU}, {32170, 32199, id::BAU}, {32158, 32196, id::CRISTAL},
      {32166, 32197, 8824}});
  // The way to the Dragon Corpse: a stone pile over a hole to floor 9.
  o.sala(8, {32163, 32207, 32168, 32220}, C);
  o.mapa.chao(32166, 32216, 8, id::MONTE);
  o.mapa.item(32164, 32212, 8, id::OSSOS + 1);
  // Floor 9: the dragon's lair under the pile.
  o.sala(9, {32164, 32214, 32168, 32220}, C);
  o.sala(9, {32168, 32218, 32182, 32226}, C);
  o.sala(9, {32176, 32206, 32186, 32218}, C);
  o.mapa.item(32168, 32219, 9, id::ESCADA_MAO);
  for (int x = 32176; x <= 32178; ++x) o.mapa.item(x, 32224, 9, 6395 + (x - 32176));
  o.pecas(9, {
      {32179, 32224, id::BAU}, {32183, 32209, id::CAMPO_FOGO}, {32185, 32207, id::CAMPO_BRASAS},
      {32186, 32212, id::PAREDE_LAVA}, {32176, 32207, 1197}});
}

void cavernas_norte(Obra& o) {
  const int C = id::CAVERNA;
  // Floor 8 cave under the north field.
  o.escada_abaixo({32128, 32121, 7}, {32128, 32120, 0}, C);
  o.sala(8, {32124, 32105, 32146, 32121}, C);
  for (auto [x, y, i] : {std::tuple{32132, 32108, id::TEIA}, {32140, 32115, id::OVO_ARANHA},
                         {32126, 32110, id::CASULO}, {32144, 32107, 8633}})
    o.mapa.item(x, y, 8, i);
  // Down to floor 9: the pick chest and the first riddle plate.
  Pos p9 = descida(o, {32144, 32112, 8}, 9, C);
  o.corredor(9, p9, {32170, 32136, 9}, 3, C);
  o.sala(9, {32160, 32128, 32180, 32150}, C);
  o.mapa.item(32176, 32132, 9, id::BAU);
  o.mapa.item(32178, 32148, 9, id::TEIA);
  // On to floor 11: the Orrenhall and the catacomb hall with its harmful field.
  Pos p11 = descida(o, {32162, 32131, 9}, 11, C);
  o.corredor(11, p11, {32137, 32107, 11}, 3, C);
  o.sala(11, {32132, 32102, 32142, 32112}, C);
  o.mapa.item(32137, 32107, 11, id::CAMPO_FOGO);
  o.corredor(11, p11, {32181, 32146, 11}, 3, C);
  // Orrenhall: a hall with the lever, a stone wall with the gate, the treasure room behind.
  o.sala(11, {32177, 32141, 32186, 32152}, id::PEDRA);
  o.sala(11, {32172, 32142, 32176, 32151}, id::PEDRA);
  for (int y = 32141; y <= 32152; ++y) o.mapa.item(32177, y, 11, id::PAREDE_PEDRA);
  for (int x = 32171; x <= 32177; ++x) {
    o.mapa.chao(x, 32141, 11, id::PEDRA);
    o.mapa.item(x, 32141, 11, id::PAREDE_PEDRA);
    o.mapa.chao(x, 32152, 11, id::PEDRA);
    o.mapa.item(x, 32152, 11, id::PAREDE_PEDRA);
  }
  for (int y = 32141; y <= 32152; ++y) {
    o.mapa.chao(32171, y, 11, id::PEDRA);
    o.mapa.item(32171, y, 11, id::PAREDE_PEDRA);
  }
  o.mapa.tirar_itens(32177, 32148, 11);
  o.pecas(11, {
      {32177, 32148, id::PORTAO}, {32182, 32145, id::ALAVANCA}, {32175, 32145, id::BAU},
      {32174, 32149, id::BAU}});
  for (auto [x, y] : {std::pair{32177, 32143}, {32177, 32151}, {32174, 32141}, {32171, 32146}})
    o.mapa.item(x, y, 11, 2039 + (x % 2));
  o.mapa.item(32184, 32142, 11, id::ESTANDARTE + 2);
  o.mapa.item(32185, 32150, 11, 1453);
}

void ashvault(Obra& o) {
  const int C = id::CAVERNA;
  // From the north wood down to the second riddle plate on floor 9.
  Pos p9 = descida(o, {32080, 32080, 7}, 9, C);
  o.corredor(9, p9, {32070, 32068, 9}, 3, C);
  o.sala(9, {32064, 32062, 32076, 32072}, C);
  o.mapa.item(32066, 32064, 9, id::OSSOS + 2);
  // Floor 11: the poisoned hall.
  Pos p11 = descida(o, {32074, 32070, 9}, 11, C);
  o.corredor(11, p11, {32061, 32077, 11}, 3, C);
  o.sala(11, {32055, 32072, 32066, 32084}, C);
  o.mapa.item(32061, 32077, 11, id::CAMPO_VENENO);
  o.mapa.item(32063, 32079, 11, id::CAMPO_VENENO);
  o.mapa.item(32057, 32074, 11, id::CASULO);
  // Floor 12: the Ashvault of the apprentice.
  Pos p12 = descida(o, {32064, 32082, 11}, 12, C);
  o.corredor(12, p12, {32112, 32062, 12}, 3, id::PEDRA);
  o.sala(12, {32104, 32044, 32134, 32066}, id::PEDRA);
  o.pecas(12, {
      {32112, 32048, id::BAU}, {32116, 32056, id::CAMPO_ENERGIA}, {32128, 32061, id::CAMPO_FOGO},
      {32114, 32057, id::CAMPO_FOGO_MEDIO}, {32106, 32046, id::ESTANTE + 3},
      {32110, 32046, id::TINTEIRO}, {32130, 32046, 8825}, {32120, 32064, id::CERCA_ENERGIA},
      {32121, 32064, 5072}});
}

void mina_e_goblins(Obra& o) {
  const int C = id::CAVERNA;
  // Mine: a tunnel on floor 8, the galleries of floor 9 round (32020, 32245), deeper on 10.
  o.escada_abaixo({32024, 32252, 7}, {32024, 32251, 0}, C);
  o.sala(8, {32018, 32246, 32030, 32254}, C);
  Pos p9 = descida(o, {32020, 32248, 8}, 9, C);
  o.sala(9, {32008, 32232, 32034, 32236}, C);
  o.sala(9, {32008, 32236, 32012, 32258}, C);
  o.sala(9, {32012, 32240, 32034, 32246}, C);
  o.corredor(9, p9, {32022, 32244, 9}, 3, C);
  for (int x = 32013; x <= 32033; ++x) o.mapa.item(x, 32242, 9, id::TRILHO + (x % 2));
  for (int y = 32237; y <= 32257; ++y) o.mapa.item(32010, y, 9, 7124);
  o.mapa.chao(32019, 32237, 9, id::BURACO);
  o.mapa.item(32019, 32237, 9, id::TAMPA_BURACO);
  for (auto [x, y, i] : {std::tuple{32030, 32233, id::CRISTAL}, {32015, 32235, 2445}, {32009, 32250, id::CASCALHO},
                         {32033, 32243, id::BALDE}, {32025, 32234, 1303}})
    o.mapa.item(x, y, 9, i);
  Pos p10 = descida(o, {32009, 32254, 9}, 10, C);
  o.corredor(10, p10, {32030, 32240, 10}, 3, C);
  o.sala(10, {32026, 32236, 32034, 32244}, C);
  // The goblins below the mine: floor 11, then their temple on floor 12.
  Pos p11 = descida(o, {32032, 32238, 10}, 11, C);
  o.corredor(11, p11, {31992, 32230, 11}, 3, C);
  o.sala(11, {31987, 32222, 32000, 32236}, C);
  o.sala(11, {31978, 32226, 31985, 32234}, id::PEDRA);
  for (int y = 32221; y <= 32237; ++y) {
    o.mapa.chao(31986, y, 11, id::PEDRA);
    o.mapa.tirar_itens(31986, y, 11);
    o.mapa.item(31986, y, 11, y == 32230 ? id::PORTAO : id::PAREDE_PEDRA);
  }
  o.mapa.item(31987, 32229, 11, id::ALAVANCA);
  for (auto [x, y] : {std::pair{31986, 32224}, {31986, 32234}, {31986, 32227}})
    o.mapa.item(x, y, 11, 3943 + (y % 3));
  Pos p12 = descida(o, {31980, 32232, 11}, 12, C);
  o.corredor(12, p12, {31977, 32212, 12}, 3, C);
  o.sala(12, {31972, 32206, 31984, 32216}, id::PEDRA);
  o.pecas(12, {
      {31977, 32209, id::BAU}, {31974, 32208, 1447}, {31980, 32208, 3739},
      {31977, 32214, id::ALTAR + 1}, {31973, 32214, id::BRASEIRO + 2},
      {31983, 32214, id::BRASEIRO + 3}});
}

}  // namespace

void construir_subsolo(Obra& obra) {
  esgoto(obra);
  cavernas_ursmoor(obra);
  cavernas_norte(obra);
  ashvault(obra);
  mina_e_goblins(obra);
  for (int z = 8; z <= 12; ++z) obra.borda_rocha(z);
}

}  // namespace ilha
