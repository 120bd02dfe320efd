#pragma once
// Who lives on the island: the named NPCs with their places and talk, and the creature types
// with the areas they are spawned in. Spawns, creature definitions and the talk records of
// the quest file are all made from these two tables.
#include <vector>

#include "engine/core/variant.h"
#include "tools/island/mapa_ilha.h"

namespace ilha {

struct Npc {
  int tipo;
  const char* nome;
  Pos pos;
  const char* saudacao;
  const char* job;
  const char* cor;
  const char* acento;
};

// One group of monster or fauna spawns: type, centre, how many, scatter radius, floor.
struct Bando {
  int tipo;
  Pos centro;
  int quantos;
  int raio;
  int respawn;
};

const std::vector<Npc>& npcs();
const std::vector<Bando>& bandos();
// The creature table of item_mapping.json, NPCs and monsters.
eng::Dict criaturas();
// spawns.json: every NPC once, then the monster groups placed on walkable tiles.
eng::Array spawns(const MapaIlha& mapa);

}  // namespace ilha
