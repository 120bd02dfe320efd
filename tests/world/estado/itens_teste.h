/*
 * Supplies the hero tests with one shared item table and with two helpers that walk nested bags.
 * Tests pass itens() to each EstadoJogador and use the constants as item ids.
 */
#pragma once
// A small item table covering every definition field the hero rules read.
#include "src/world/estado_jogador.h"

namespace teste {

// The save tests also write several of these ids as plain numbers inside JSON texts, such as 1988,
// 1987, 2148 and 8704, so a changed id has to be changed there too.
constexpr int MOCHILA = 1988;  // 20-slot backpack
constexpr int BOLSA = 1987;    // 8-slot bag
constexpr int POCAO = 8704;
constexpr int OURO = 2148;
constexpr int FLECHA = 2544;
constexpr int PEDRA = 1294;
constexpr int ARCO = 2456;
constexpr int MACA = 2398;
constexpr int SABRE = 2385;
constexpr int MACHADO = 2380;
constexpr int ESCUDO = 2511;
constexpr int ARMADURA = 2484;
constexpr int ELMO = 2461;
constexpr int ANEL = 2207;
constexpr int ANEL_PILHA = 2208;  // a ring that stacks
constexpr int PENA = 9999;        // weighs nothing

// The table is built on the first call and lives until the program ends, so the reference stays
// valid for every hero.
inline const EstadoJogador::TabelaItens& itens() {
  static const EstadoJogador::TabelaItens t = {
      {MOCHILA, {{"name", "Backpack"}, {"container", 20}, {"equip_slot", "backpack"}, {"weight", 18}}},
      {BOLSA, {{"name", "Bag"}, {"container", 8}, {"equip_slot", "backpack"}, {"weight", 8}}},
      {POCAO, {{"name", "Health Potion"}, {"stackable", true}, {"weight", 2}}},
      {OURO, {{"name", "Gold Coin"}, {"stackable", true}}},
      {FLECHA, {{"name", "Arrow"}, {"stackable", true}, {"equip_slot", "ammo"}, {"municao", "flecha"}}},
      {PEDRA, {{"name", "Small Stone"}, {"stackable", true}, {"equip_slot", "ammo"}, {"municao", "pedra"}}},
      {ARCO, {{"name", "Bow"}, {"equip_slot", "right_hand"}, {"range", 6}, {"attack", 1}, {"ammo", FLECHA}}},
      {MACA, {{"name", "Mace"}, {"equip_slot", "right_hand"}, {"attack", 16}, {"defense", 11}}},
      {SABRE, {{"name", "Sabre"}, {"equip_slot", "right_hand"}, {"attack", 12}, {"defense", 10}}},
      {MACHADO, {{"name", "Hand Axe"}, {"equip_slot", "right_hand"}, {"attack", 10}, {"defense", -3}}},
      {ESCUDO, {{"name", "Wooden Shield"}, {"equip_slot", "left_hand"}, {"defense", 16}}},
      {ARMADURA, {{"name", "Leather Armor"}, {"equip_slot", "armor"}, {"defense", 6}}},
      {ELMO, {{"name", "Leather Helmet"}, {"equip_slot", "head"}, {"defense", 2}}},
      {ANEL, {{"name", "Ring"}, {"equip_slot", "ring"}, {"defense", 1}}},
      {ANEL_PILHA, {{"name", "Stacked Ring"}, {"equip_slot", "ring"}, {"stackable", true}}},
      {PENA, {{"name", "Feather"}, {"weight", 0}}},
  };
  return t;
}

inline eng::Dict entrada(const eng::Array& lista, size_t i) { return lista.get(i).to_dict(); }
// Tests hand the result to mover as a destination, so it has to remain the bag's own list and not
// a copy.
inline eng::Array itens_de(const eng::Array& lista, size_t i) {
  return entrada(lista, i).get_array("itens");
}

}  // namespace teste
