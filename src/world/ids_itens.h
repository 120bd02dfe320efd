#pragma once
// The item ids that the game's rules name, and the ids that shops and loot tables use for items
// the backpack keeps under another id. All else about an item comes from its definition.
#include <utility>

namespace ids_itens {

// Gold is carried as coins of two ids, each worth one gold; a payment takes OURO_LOJA coins
// first, and whatever is paid out comes as OURO.
inline constexpr int OURO = 2148;
inline constexpr int OURO_LOJA = 201;
// Worth 100 gold at the bank; not counted as gold.
inline constexpr int PLATINA = 2152;

// Shop and loot id to backpack id.
inline constexpr std::pair<int, int> UNIFICA[] = {{OURO_LOJA, OURO}, {202, 8704}, {204, 2666}, {243, 2696},
                                                  {244, 2689}, {245, 2677}, {246, 2667}};

// The backpack id of a shop or loot id: its UNIFICA entry, else the id itself.
constexpr int unificar(int id) {
  for (const auto& [de, para] : UNIFICA)
    if (de == id) return para;
  return id;
}

}  // namespace ids_itens
