#include "tools/island/superficie.h"

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "tools/island/ids.h"
#include "tools/island/ruido.h"

namespace ilha {

namespace {

constexpr int X0 = 31960, Y0 = 31990, X1 = 32220, Y1 = 32325;

double elipse(int x, int y, double cx, double cy, double rx, double ry) {
  double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy;
}

// A house with a roof: walls on floor 7, a floor over it on floor 6.
struct Casa {
  Retangulo r;
  Pos porta;
  int parede;
  int chao;
};

// The village houses that have no upper storey of their own.
const Casa CASAS[] = {
    {{32092, 32195, 32101, 32198}, {32092, 32197, 7}, id::PAREDE_PEDRA, id::PEDRA},     // deposit
    {{32079, 32205, 32085, 32211}, {32085, 32208, 7}, id::PAREDE_PEDRA, id::PEDRA},     // forge
    {{32114, 32186, 32122, 32193}, {32118, 32193, 7}, id::PAREDE_PEDRA, id::MARMORE},   // bank
    {{32114, 32196, 32121, 32203}, {32114, 32199, 7}, id::PAREDE_TIJOLO, id::MADEIRA},  // Mirel
    {{32123, 32196, 32130, 32203}, {32126, 32203, 7}, id::PAREDE_TIJOLO, id::MADEIRA},  // Hask
    {{32123, 32186, 32130, 32193}, {32126, 32193, 7}, id::PAREDE_MADEIRA, id::MADEIRA}, // Ruel
    {{32132, 32196, 32139, 32203}, {32135, 32203, 7}, id::PAREDE_MADEIRA, id::MADEIRA}, // Dorrin
    {{32114, 32176, 32124, 32183}, {32119, 32183, 7}, id::PAREDE_MADEIRA, id::MADEIRA}, // tavern
    {{32066, 32175, 32074, 32182}, {32070, 32182, 7}, id::PAREDE_MADEIRA, id::MADEIRA}, // farm
    {{32044, 32194, 32050, 32199}, {32050, 32197, 7}, id::PAREDE_MADEIRA, id::MADEIRA}, // mill
    {{32040, 32232, 32046, 32238}, {32043, 32238, 7}, id::PAREDE_MADEIRA, id::MADEIRA},
    {{32049, 32232, 32055, 32238}, {32052, 32238, 7}, id::PAREDE_TIJOLO, id::MADEIRA},
    {{32068, 32231, 32074, 32237}, {32071, 32237, 7}, id::PAREDE_MADEIRA, id::MADEIRA},
    {{32077, 32231, 32083, 32237}, {32080, 32237, 7}, id::PAREDE_TIJOLO, id::MADEIRA},
    {{32040, 32247, 32046, 32252}, {32043, 32247, 7}, id::PAREDE_MADEIRA, id::MADEIRA},
    {{32049, 32247, 32055, 32252}, {32052, 32247, 7}, id::PAREDE_TIJOLO, id::MADEIRA},
    {{32066, 32247, 32072, 32252}, {32069, 32247, 7}, id::PAREDE_PEDRA, id::PEDRA},     // bakery
    {{32075, 32247, 32081, 32252}, {32078, 32247, 7}, id::PAREDE_MADEIRA, id::MADEIRA},
    {{32056, 32262, 32060, 32266}, {32058, 32266, 7}, id::PAREDE_MADEIRA, id::MADEIRA}, // cabin
    {{32064, 32257, 32070, 32263}, {32064, 32260, 7}, id::PAREDE_PEDRA, id::MADEIRA},   // scribe
    {{32046, 32257, 32052, 32263}, {32052, 32260, 7}, id::PAREDE_MADEIRA, id::MADEIRA}, // stable
    {{32059, 32221, 32065, 32228}, {32062, 32228, 7}, id::PAREDE_TIJOLO, id::MADEIRA},  // silver door house
    {{32084, 32246, 32090, 32252}, {32087, 32246, 7}, id::PAREDE_MADEIRA, id::MADEIRA},
    {{32100, 32232, 32106, 32238}, {32100, 32235, 7}, id::PAREDE_TIJOLO, id::MADEIRA},
    {{32100, 32246, 32106, 32252}, {32100, 32249, 7}, id::PAREDE_MADEIRA, id::MADEIRA},
    {{32141, 32186, 32147, 32192}, {32144, 32192, 7}, id::PAREDE_MADEIRA, id::MADEIRA},
    {{32036, 32286, 32042, 32290}, {32039, 32286, 7}, id::PAREDE_MADEIRA, id::MADEIRA}, // boat house
};

struct Local {
  MapaIlha& m;
  Obra& o;
  Tile* t(int x, int y) { return m.tile(x, y, 7); }
  bool terra(int x, int y) {
    Tile* p = t(x, y);
    return p && p->ground != 0 && p->ground != id::AGUA && p->ground != id::ROCHA;
  }
  void chao(int x, int y, int g) { m.chao(x, y, 7, g); }
  void item(int x, int y, int i) { m.item(x, y, 7, i); }
  void limpo(int x, int y, int g) {
    m.chao(x, y, 7, g);
    m.tirar_itens(x, y, 7);
  }
  void area(Retangulo r, int g) {
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) limpo(x, y, g);
  }
};

void terreno(Local& l) {
  Ruido costa(101, X0, Y0, X1 - X0, Y1 - Y0, 14), manchas(102, X0, Y0, X1 - X0, Y1 - Y0, 9);
  for (int y = Y0; y <= Y1; ++y)
    for (int x = X0; x <= X1; ++x) {
      double d = elipse(x, y, 32092, 32166, 112, 147) + (costa.em(x, y) - 0.5) * 0.3;
      double f = elipse(x, y, 32075, 32011, 8, 7) + (costa.em(x, y) - 0.5) * 0.4;
      if (f < 1.0) {
        l.chao(x, y, f < 0.7 ? id::TERRA : id::AREIA);
      } else if (d < 0.93) {
        l.chao(x, y, manchas.em(x, y) > 0.8 ? id::TERRA : id::GRAMA);
      } else if (d < 1.0) {
        l.chao(x, y, id::AREIA);
      } else if (d < 1.1 || f < 1.7) {
        l.chao(x, y, id::AGUA);
      }
    }
}

void montanhas(Local& l) {
  Ruido borda(103, X0, Y0, X1 - X0, Y1 - Y0, 6);
  for (int y = Y0; y <= Y1; ++y)
    for (int x = X0; x <= X1; ++x) {
      if (!l.terra(x, y)) continue;
      double n = (borda.em(x, y) - 0.5) * 0.5;
      bool oeste = elipse(x, y, 32060, 32130, 27, 18) + n < 1.0 && y <= 32147;
      bool noroeste = elipse(x, y, 32015, 32108, 18, 22) + n < 1.0 && y <= 32132;
      bool colina = elipse(x, y, 32152, 32138, 9.5, 7.5) + n < 1.0 && x >= 32143 && y <= 32145;
      bool sul = elipse(x, y, 32172, 32282, 12, 9) + n < 1.0;
      if (oeste || noroeste || colina || sul) l.limpo(x, y, id::ROCHA);
    }
  l.limpo(32143, 32145, id::ROCHA);
}

void aguas(Local& l) {
  // The river from the west coast to a pond below the mountain, and its northern bridge.
  for (int x = X0; x <= 32066; ++x)
    for (int y = 32170; y <= 32171; ++y)
      if (l.t(x, y)) l.limpo(x, y, id::AGUA);
  for (int y = 32160; y <= 32176; ++y)
    for (int x = 32060; x <= 32076; ++x)
      if (elipse(x, y, 32068, 32166, 5, 4.5) < 1.0) l.limpo(x, y, id::AGUA);
  for (int x = 32059; x <= 32061; ++x)
    for (int y = 32170; y <= 32171; ++y) l.limpo(x, y, id::MADEIRA);
  l.o.reservar({32055, 32166, 32066, 32175});
  // The mill stream with its footbridge and rails.
  for (int x = 32036; x <= 32066; ++x)
    for (int y = 32192; y <= 32193; ++y) l.limpo(x, y, id::AGUA);
  for (int y = 32192; y <= 32193; ++y)
    for (int x = 32061; x <= 32062; ++x) l.limpo(x, y, id::MADEIRA);
  l.o.pecas(7, {
      {32061, 32191, 11878}, {32062, 32191, id::CORRIMAO_N}, {32061, 32194, 11879},
      {32062, 32194, id::CORRIMAO_S}, {32060, 32192, id::CORRIMAO_O}, {32060, 32193, 11882},
      {32063, 32192, id::CORRIMAO_L}, {32063, 32193, 11883}, {32046, 32192, 5424},
      {32046, 32193, 5425}});
  l.o.reservar({32058, 32189, 32065, 32196});
  // The east lake with Wenna's raft.
  for (int y = 32193; y <= 32205; ++y)
    for (int x = 32172; x <= 32186; ++x)
      if (elipse(x, y, 32179, 32199, 6, 4.5) < 1.0) l.limpo(x, y, id::AGUA);
  for (int x = 32170; x <= 32174; ++x) l.limpo(x, 32198, id::MADEIRA);
  l.limpo(32174, 32199, id::MADEIRA);
  l.item(32174, 32199, id::MASTRO);
  l.item(32176, 32197, id::BARCO_BOIA);
  l.o.reservar({32166, 32194, 32176, 32202});
  // The south beach and its sea.
  for (int x = 32028; x <= 32086; ++x)
    for (int y = 32288; y <= 32300; ++y)
      if (l.terra(x, y)) l.limpo(x, y, id::AREIA);
  l.area({32046, 32296, 32064, 32300}, id::AREIA);
  l.area({32046, 32301, 32064, 32304}, id::AGUA);
  for (int x = 32047; x <= 32063; x += 4) l.item(x, 32303, x % 2 ? 7577 : id::LINHA_BOIA);
  l.o.reservar({32028, 32284, 32086, 32306});
  // Marsh pools in the south-east.
  Ruido brejo(104, X0, Y0, X1 - X0, Y1 - Y0, 5);
  for (int y = 32272; y <= 32292; ++y)
    for (int x = 32100; x <= 32135; ++x)
      if (l.terra(x, y) && brejo.em(x, y) > 0.68) l.limpo(x, y, id::AGUA);
}

void ruas(Local& l) {
  const Retangulo RUAS[] = {
      {32107, 32122, 32109, 32198},  // north road to the field
      {32030, 32216, 32085, 32217},  // west road
      {32075, 32172, 32076, 32215},  // lane to the farm and the bridge
      {32058, 32173, 32074, 32174},  // to the bridge
      {32096, 32229, 32098, 32290},  // south road to the beach
      {32038, 32241, 32095, 32244},  // street between the house rows
      {32113, 32194, 32140, 32195},  // east street
      {32109, 32228, 32160, 32229},  // east road to the farms
      {32058, 32253, 32062, 32290},  // lane past the cabin
      {32040, 32253, 32044, 32256},  // stable yard
      {32020, 32245, 32037, 32244},  // to the mine
  };
  for (const Retangulo& r : RUAS) {
    l.area(r, id::TERRA);
    l.o.reservar(r);
  }
}

void templo(Local& l) {
  Retangulo r{32086, 32211, 32108, 32228};
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      l.limpo(x, y, id::MARMORE);
      l.m.flags(x, y, 7, 1);
    }
  l.o.reservar({r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1});
  // Plain columns in front, heavy stone pillars along the back wall.
  for (int x : {32086, 32090, 32094, 32100, 32104, 32108}) {
    l.item(x, r.y0, id::COLUNA);
    l.item(x, r.y1, id::PILAR_PEDRA);
  }
  for (int y : {32215, 32219, 32223}) {
    l.item(r.x0, y, id::COLUNA);
    l.item(r.x1, y, id::COLUNA);
  }
  l.item(32097, 32225, id::ALTAR);
  l.item(32093, 32225, 1443);
  l.item(32101, 32225, 1444);
  for (auto [x, y] : {std::pair{32092, 32216}, {32102, 32216}, {32092, 32222}, {32102, 32222}})
    l.item(x, y, id::TOCHA);
  l.item(32089, 32226, id::BRASEIRO);
  l.item(32105, 32226, 1482);
  for (int x = 32095; x <= 32099; ++x) l.item(x, 32227, 9611 + (x - 32095));
  // The plaza north of the temple with the sewer grate, the well and Ozu's stall.
  l.area({32087, 32199, 32112, 32210}, id::PEDRA);
  l.o.reservar({32086, 32199, 32113, 32210});
  l.o.pecas(7, {
      {32097, 32205, id::GRADE}, {32097, 32200, id::CAIXOTE}, {32098, 32200, id::CAIXOTE_2},
      {32090, 32203, id::POCO}, {32104, 32198, id::BARRIL}, {32106, 32198, id::BARRIL},
      {32105, 32199, id::MESA}, {32108, 32207, id::PLACA}});
  for (auto [x, y] : {std::pair{32088, 32200}, {32111, 32200}, {32088, 32209}, {32111, 32210}})
    l.item(x, y, id::POSTE);
  l.item(32094, 32209, id::BANCO_PRACA);
  l.item(32101, 32209, 1663);
  // The balcony over the plaza: a stair up, two columns, the way back down between them.
  l.item(32110, 32207, id::ESCADARIA_SOBE);
  l.m.retangulo(32110, 32205, 32113, 32209, 6, id::MADEIRA);
  l.m.item(32112, 32206, 6, id::COLUNA);
  l.m.item(32112, 32208, 6, id::COLUNA);
  l.m.chao(32111, 32207, 6, id::ESCADA_DESCE);
  for (int x = 32110; x <= 32113; ++x) l.m.item(x, 32205, 6, 1525);
  // The birch east of the temple.
  l.item(32113, 32214, id::BETULA);
  l.o.reservar({32110, 32211, 32116, 32226});
}

void casas(Local& l, int& tocha) {
  for (const Casa& c : CASAS) {
    l.o.predio(c.r, 7, c.chao, c.parede, {c.porta}, id::PORTA);
    l.o.forro(c.r, 7);
    l.o.tochas(c.r, 7, 3, tocha);
  }
  // Torches hung on the deposit's south wall, over the plaza.
  l.item(32099, 32199, 2058);
  l.item(32096, 32199, 2059);
  // Houses with an upper storey, seven by seven.
  l.o.torre(32080, 32198, 6, id::PAREDE_PEDRA, {32086, 32201, 7});  // Belmund, wardrobes upstairs
  for (int i : {1710, 1711, 1716, 1717}) l.m.item(32083, 32201, 6, i);
  l.o.torre(32056, 32178, 6, id::PAREDE_MADEIRA, {32059, 32184, 7});  // doublet chest upstairs
  l.m.item(32059, 32181, 6, id::BAU);
  l.o.torre(32079, 32178, 6, id::PAREDE_MADEIRA, {32082, 32184, 7});  // ladder to the attic
  l.m.item(32082, 32181, 6, id::ESCADA_MAO);
  l.m.retangulo(32081, 32180, 32083, 32182, 5, id::MADEIRA);
  l.m.chao(32082, 32181, 5, id::ALCAPAO);
  l.m.item(32081, 32180, 5, id::BAU);
  l.o.torre(32126, 32172, 6, id::PAREDE_PEDRA, {32129, 32178, 7});  // Ysmera's tower
  l.m.item(32129, 32175, 6, 1719);
  for (Retangulo r : {Retangulo{32080, 32198, 32086, 32204}, {32056, 32178, 32062, 32184},
                      {32079, 32178, 32085, 32184}, {32126, 32172, 32132, 32178}})
    l.o.tochas(r, 7, 3, tocha);
  // The silver door: locked, on the east wall, out of the bedroom.
  l.m.tirar_itens(32065, 32225, 7);
  l.o.pecas(7, {
      {32065, 32225, id::PORTA_TRANCADA}, {32063, 32224, id::CAMA_CABECA},
      {32063, 32225, id::CAMA_PE}, {32060, 32222, id::GUARDA_ROUPA}, {32064, 32222, id::ESTANTE},
      {32061, 32226, id::TAPETE}});
  // The reading bench with the chronicle, east of the house.
  l.limpo(32070, 32224, id::TERRA);
  l.item(32070, 32224, id::LIVRO);
  l.item(32070, 32225, id::BANCO_PRACA);
  l.o.reservar({32066, 32220, 32074, 32228});
  // Furniture.
  l.o.pecas(7, {
      {32082, 32208, id::BANCADA}, {32080, 32206, id::FORNO}, {32084, 32206, id::SUPORTE_ARMAS},
      {32080, 32210, id::BALDE}, {32094, 32196, id::BARRIL}, {32098, 32197, 1739},
      {32100, 32196, id::CAIXOTE}, {32120, 32187, 1720}, {32116, 32187, 1711},
      {32116, 32201, 5852}, {32129, 32201, 6111}, {32117, 32180, id::MESA}, {32121, 32180, 1622},
      {32122, 32178, id::BARRIL}, {32118, 32181, 13793}, {32068, 32177, 5485},
      {32072, 32177, 5488}, {32069, 32180, 5490}, {32073, 32180, 2562}});
  for (int k = 0; k < 4; ++k) l.item(32045 + k % 2, 32195 + k / 2, id::MO + k);
  l.item(32068, 32249, 1787);
  l.item(32069, 32251, 9612);
  for (auto [x, y, a] : {std::tuple{32041, 32233, 1756}, {32050, 32233, 1758}, {32069, 32232, 7813},
                         {32078, 32232, 7815}, {32041, 32248, 1760}, {32050, 32248, 7817},
                         {32076, 32248, 7819}, {32101, 32233, 1756}})
    if (!l.m.tile(x, y + 1, 7)->items.size()) {
      l.item(x, y, a);
      l.item(x, y + 1, a + 1);
    }
  l.o.pecas(7, {
      {32044, 32234, 9614}, {32053, 32234, 9614}, {32072, 32233, 9615}, {32081, 32233, 9615},
        {32057, 32263, 7815}, {32057, 32264, 7816},
        {32059, 32263, 9614}, {32066, 32258, 1721}, {32068, 32258, 1722},
        {32069, 32261, id::TINTEIRO}, {32048, 32258, id::PALHA}, {32050, 32258, 5491},
        {32047, 32261, id::COCHO}, {32102, 32234, 1878}, {32104, 32248, 5493},
        {32145, 32188, 5494}, {32143, 32190, 5495}, {32038, 32288, 5404}, {32040, 32288, 9912},
        {32138, 32198, 6856}, {32133, 32198, 6857}, {32083, 32233, 1812}});
}

// A grass yard fenced on its border but for the gate, fence pieces alternating between a and b.
void cercado(Local& l, Retangulo r, Retangulo portao, int a, int b) {
  l.o.reservar({r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1});
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      l.limpo(x, y, id::GRAMA);
      bool borda = x == r.x0 || x == r.x1 || y == r.y0 || y == r.y1;
      if (borda && !portao.contem(x, y)) l.item(x, y, (x + y) % 2 ? b : a);
    }
}

void vila_fora(Local& l) {
  // Graveyard.
  cercado(l, {32118, 32232, 32134, 32244}, {32125, 32232, 32127, 32232}, id::CERCA, id::CERCA);
  for (int y = 32235; y <= 32242; y += 3)
    for (int x = 32120; x <= 32132; x += 3) l.item(x, y, 1407 + (x + y) % 3);
  l.item(32126, 32238, 1415);
  l.item(32122, 32238, 1416);
  l.item(32130, 32242, 1742);
  // Sheep pen of the east farm.
  cercado(l, {32144, 32234, 32158, 32248}, {32151, 32234, 32151, 32234}, id::PALICADA, id::PALICADA + 1);
  l.o.reservar({32143, 32230, 32159, 32233});
  l.item(32147, 32238, id::COCHO);
  l.item(32155, 32245, 5555);
  // Wheat field and scarecrow of the farm.
  for (int y = 32186; y <= 32190; ++y)
    for (int x = 32065; x <= 32074; ++x) {
      l.limpo(x, y, id::TERRA);
      l.item(x, y, (x + y) % 3 ? id::TRIGO : 2739);
    }
  l.o.reservar({32064, 32185, 32075, 32191});
  // Garden of Ana'Sorre.
  for (int y = 32240; y <= 32245; ++y)
    for (int x = 32057; x <= 32063; ++x)
      if (!l.o.reservado(x, y) || y >= 32245) {
        l.limpo(x, y, id::GRAMA);
        if ((x + y) % 2) l.item(x, y, 2740 + (x % 2));
      }
  l.limpo(32060, 32243, id::GRAMA);
  // Market tents and banners on the east street.
  for (int x = 32140; x <= 32146; x += 3) l.item(x, 32182, id::TENDA + (x % 12));
  l.item(32112, 32195, id::ESTANDARTE);
  l.item(32112, 32194, 12220);
  l.o.reservar({32138, 32180, 32148, 32184});
  // Signposts at the bridge, the mine and the field road.
  l.o.pecas(7, {{32064, 32175, id::PLACA}, {32031, 32250, id::PLACA}, {32106, 32186, id::PLACA_POSTE}});
  // Bamboo lamps and well by the south road.
  l.item(32095, 32260, id::LAMPIAO);
  l.item(32099, 32270, id::LAMPIAO);
  l.item(32099, 32250, 1369);
  // Beach: deck chairs, boats, the lighthouse keeper's buoys.
  for (int x = 32045; x <= 32075; x += 6) l.item(x, 32295, 7712 + (x % 4));
  l.item(32033, 32299, 1277 + 0);
  l.item(32080, 32298, 3601);
  l.item(32082, 32298, 3602);
}

void campo(Local& l) {
  // The open field north of the village: no blocking scenery, a test tree and the camp fire.
  l.o.reservar({32112, 32124, 32172, 32186});
  l.o.pecas(7, {
      {32127, 32143, id::ARVORE}, {32163, 32160, 2704}, {32118, 32170, 2706}, {32132, 32128, 5394}});
  for (int x = 32150; x <= 32158; ++x) l.item(x, 32182, id::CERCA);
  // Key tower, combat knife tower and the field watch.
  l.o.torre(32099, 32130, 6, id::PAREDE_PEDRA, {32102, 32136, 7});
  l.m.item(32102, 32133, 6, id::BAU);
  l.o.torre(32134, 32167, 4, id::PAREDE_PEDRA, {32137, 32173, 7});
  l.m.item(32137, 32170, 4, id::BAU);
  // Banana grove: the banana tree is the chest of its quest.
  for (auto [x, y] : {std::pair{32172, 32169}, {32168, 32166}, {32176, 32166}, {32169, 32173},
                      {32176, 32172}})
    l.item(x, y, id::BANANEIRA);
  // The cave mouth of the Ursmoor caves.
  for (auto [x, y] : {std::pair{32148, 32204}, {32152, 32204}, {32148, 32206}, {32152, 32206}})
    l.item(x, y, id::PEDREGULHO + (x % 3));
  l.o.reservar({32146, 32202, 32154, 32208});
}

void longe(Local& l, int& tocha) {
  // Rapier tower in the north wood, studded legs tower under the west mountain.
  l.o.torre(32070, 32100, 5, id::PAREDE_PEDRA, {32073, 32106, 7});
  l.m.item(32073, 32103, 5, id::BAU);
  l.o.torre(32002, 32136, 3, id::PAREDE_PEDRA, {32005, 32142, 7});
  l.m.item(32005, 32139, 3, id::BAU);
  l.o.tochas({32070, 32100, 32076, 32106}, 7, 3, tocha);
  l.o.tochas({32002, 32136, 32008, 32142}, 7, 3, tocha);
  l.area({32004, 32143, 32006, 32150}, id::TERRA);
  l.area({32072, 32107, 32074, 32112}, id::TERRA);
  l.o.reservar({32003, 32143, 32007, 32151});
  l.o.reservar({32071, 32107, 32075, 32113});
  // The fire ring clearing and the hunter's camp.
  l.o.reservar({32084, 32078, 32112, 32100});
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (std::max(std::abs(dx), std::abs(dy)) == 3) {
        l.limpo(32101 + dx, 32088 + dy, id::TERRA);
        l.item(32101 + dx, 32088 + dy, (dx + dy) % 2 ? id::CAMPO_SEARING : id::CAMPO_BRASAS);
      }
  l.item(32101, 32088, id::CAMPO_BRASAS);
  l.item(32105, 32092, id::BRASEIRO);
  l.item(32089, 32094, id::TENDA);
  // The shaft down to the riddle cave and the Ashvault.
  l.area({32078, 32078, 32082, 32082}, id::TERRA);
  l.o.reservar({32076, 32076, 32084, 32084});
  // North coast portal and the fire island.
  l.area({32082, 32030, 32090, 32036}, id::GRAMA);
  l.o.reservar({32080, 32028, 32092, 32038});
  for (auto [x, y] : {std::pair{32084, 32031}, {32086, 32031}}) l.item(x, y, id::CRISTAL + 0);
  l.area({32073, 32008, 32077, 32014}, id::TERRA);
  l.o.reservar({32066, 32003, 32084, 32019});
  for (auto [x, y] : {std::pair{32072, 32011}, {32078, 32011}, {32075, 32016}})
    l.item(x, y, id::PAREDE_FOGO + (x % 3));
  l.item(32077, 32009, 8634);
  // Mine entrance and the sewer's side stair.
  l.area({32022, 32249, 32029, 32254}, id::TERRA);
  l.o.reservar({32020, 32246, 32031, 32256});
  l.item(32022, 32249, id::TRILHO);
  l.item(32022, 32250, 7122);
  l.item(32029, 32249, id::BALDE);
  // A lone cave well in the north-east hills.
  l.area({32125, 32119, 32131, 32123}, id::TERRA);
  l.o.reservar({32124, 32118, 32132, 32124});
}

// Ground plants of one 16 x 16 region: three kinds chosen by the region, so that a chunk
// draws few plant meshes; the flowers of a region share one tone.
class Canteiro {
 public:
  int planta(int x, int y, eng::Pcg32& rng) const {
    uint32_t h = uint32_t((x >> 4) * 73 + (y >> 4) * 151);
    const std::vector<int>& pool = POOLS[(h + 2 * rng.bounded(3)) % std::size(POOLS)];
    if (&pool == &POOLS[0]) return pool[h % pool.size()];
    return pool[rng.bounded(uint32_t(pool.size()))];
  }

 private:
  static inline const std::vector<int> POOLS[] = {
      {2740, 2741, 2742, 2743, 2753, 2772, 2776, 2778, 4152, 4153, 4154, 4155, 4156},  // flowers
      {2780, 4015, 4018, 6220, 6221, 6222, 6223, 6224, 6225, 6268, 6269, 6270},        // foliage
      {2770, 6190, 6191, 6431, 6432, 8349, 8350, 8351, 8352, 8353, 8354},              // dry grass
      {12757, 12758, 12759, 12760, 12761, 12762, 12763, 12764, 12765, 12766, 12767},   // fallen leaves
      {id::TUFO},                                                                       // tufts
      {2787, 2789, 4167, 4168, 4169, 4170, 4171, 4172, 4173},                           // mushrooms
  };
};

// Clearings round the home anchors of the simulated players.
void ancoras(Local& l) {
  const Pos ANCORAS[] = {{32097, 32221, 7}, {32097, 32209, 7}, {32097, 32247, 7}, {32150, 32236, 7},
                         {32158, 32190, 7}, {32040, 32180, 7}, {32097, 32142, 7}, {32097, 32160, 7}};
  for (Pos a : ANCORAS) l.o.reservar({a.x - 2, a.y - 2, a.x + 2, a.y + 2});
}

void vegetacao(Local& l) {
  Ruido mata(105, X0, Y0, X1 - X0, Y1 - Y0, 20), especie(106, X0, Y0, X1 - X0, Y1 - Y0, 11);
  eng::Pcg32 rng(107);
  const int ARVORES[] = {id::ARVORE, 8313, 2704, 2706, 5394, 5395, 5397, 5398, 5399, 2701, 2708, 2707, 2702};
  const int BREJO[] = {2755, 2756, 2757, 2758, 2769, 2771, 2773, 2774, 2775, 2777, 2779};
  Canteiro canteiro;
  for (int y = Y0; y <= Y1; ++y)
    for (int x = X0; x <= X1; ++x) {
      Tile* t = l.t(x, y);
      if (!t || !t->items.empty()) continue;
      double r = rng.randf();
      if (t->ground == id::AREIA) {
        if (r < 0.05) l.item(x, y, 2770);
        continue;
      }
      if (t->ground != id::GRAMA && t->ground != id::TERRA) continue;
      if (x >= 32098 && x <= 32137 && y >= 32270 && y <= 32294) {  // the marsh
        if (r < 0.3) l.item(x, y, BREJO[rng.bounded(uint32_t(std::size(BREJO)))]);
        continue;
      }
      bool vila = x >= 32030 && x <= 32160 && y >= 32168 && y <= 32292;
      if (l.o.reservado(x, y)) continue;
      if (vila) {
        if (r < 0.08) l.item(x, y, canteiro.planta(x, y, rng));
        continue;
      }
      bool floresta = mata.em(x, y) > 0.42;
      double arvores = floresta ? 0.17 : 0.015, arbustos = floresta ? 0.21 : 0.02;
      if (r < arvores) {
        l.item(x, y, ARVORES[int(especie.em(x, y) * 13) % 13]);
        if (rng.randf() < 0.15) l.item(x, y, canteiro.planta(x, y, rng));
      } else if (r < arbustos) {
        l.item(x, y, floresta ? id::ARBUSTO : id::PEDREGULHO + int(rng.bounded(8)));
      } else if (r < arbustos + (floresta ? 0.26 : 0.2)) {
        l.item(x, y, canteiro.planta(x, y, rng));
      }
    }
}

}  // namespace

void construir_superficie(Obra& obra) {
  Local l{obra.mapa, obra};
  int tocha = 0;
  terreno(l);
  montanhas(l);
  aguas(l);
  ruas(l);
  templo(l);
  casas(l, tocha);
  vila_fora(l);
  campo(l);
  longe(l, tocha);
  ancoras(l);
  vegetacao(l);
}

}  // namespace ilha
