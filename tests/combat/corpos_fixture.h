#pragma once
// Corpses on the small combat map: a few creatures with loot tables, a hero state with a small
// item table, the corpse system in a tree with an actors' root, and the toasts it showed. The
// tables are set through the peer of the folder whose tests include this (its `item_defs` and
// `creature_defs`); include that peer first.
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/node3d.h"
#include "src/combat/corpos_loot.h"
#include "src/world/estado_jogador.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {

constexpr int OURO = 2148, POCAO = 8704, ARMADURA = 2464, PEDRAS = 217, PENA = 9999, ESTATUA = 9998;
constexpr int RATO = 9001, ORC = 9002, NADA = 9003;

class CorposTeste : public CombateTeste {
 protected:
  void SetUp() override {
    CombateTeste::SetUp();
    AcessoTeste::item_defs(mapa)[OURO] = {{"name", "Gold Coin"}, {"stackable", true}, {"weight", 0.1}, {"icon_color", "#e0c040"}, {"icon_text", "$"}};
    AcessoTeste::item_defs(mapa)[201] = {{"name", "Gold Coin"}, {"stackable", true}, {"weight", 0.1}};
    AcessoTeste::item_defs(mapa)[POCAO] = {{"name", "Health Potion"}, {"stackable", true}, {"weight", 2}, {"heal", 50}};
    AcessoTeste::item_defs(mapa)[ARMADURA] = {{"name", "Plate Armor"}, {"equip_slot", "armor"}, {"weight", 120}, {"icon_color", "#4060c0"}};
    AcessoTeste::item_defs(mapa)[PEDRAS] = {{"name", "Small Stones"}, {"stackable", true}, {"weight", 3.6}};
    // No "weight": the hero state counts a plain item as 15, an armour as 80.
    AcessoTeste::item_defs(mapa)[PENA] = {{"name", "Idol"}};
    AcessoTeste::item_defs(mapa)[ESTATUA] = {{"name", "Statue"}, {"equip_slot", "armor"}};
    AcessoTeste::creature_defs(mapa)[RATO] = {{"name", "Rato"}, {"shape", "rodent"},
                                 {"loot", eng::Array{eng::Dict{{"item_id", 201}, {"chance", 1}, {"min", 3}, {"max", 3}},
                                                     eng::Dict{{"item_id", POCAO}, {"chance", 0.05}}}}};
    AcessoTeste::creature_defs(mapa)[ORC] = {{"name", "Orc"},
                                {"loot", eng::Array{eng::Dict{{"item_id", PEDRAS}, {"chance", 0.2}, {"min", 1}, {"max", 2}}}}};
    AcessoTeste::creature_defs(mapa)[NADA] = {{"name", "Vazio"}};
    estado = std::make_unique<EstadoJogador>(mapa.tabela_itens());
    atores = arvore.root()->make_child<eng::Node3D>("Actors");
    corpos = arvore.root()->make_child<CorposLoot>();
    corpos->setup(mapa, *estado, nullptr, atores, [this](const std::string& t) { toasts.push_back(t); }, rng);
    corpos->pegou.connect([this](int id, int n) { pegos.push_back({id, n}); });
  }

  // A corpse holding exactly these items.
  int corpo_com(std::vector<ItemLoot> itens, eng::Vec3i g = O, bool heroi = false) {
    int id = corpos->criar(NADA, g, "Rato", "rodent", eng::Color(0.5f, 0.4f, 0.3f));
    corpos->corpo(id)->itens = std::move(itens);
    if (heroi) corpos->marcar_do_heroi(id);
    return id;
  }
  // Fills the backpack's 20 slots with single plain items.
  void mochila_cheia() {
    for (int i = 0; i < EstadoJogador::MOCHILA_SLOTS; ++i) estado->mochila.push_back(estado->entrada_nova(PENA, 1));
  }
  // Loads the hero with rocks of weight 1 until the carried weight reaches peso.
  void carregar(double peso) {
    AcessoTeste::item_defs(mapa)[7777] = {{"name", "Rock"}, {"stackable", true}, {"weight", 1}};
    estado->mochila.push_back(estado->entrada_nova(7777, int(std::lround(peso - estado->peso_total()))));
  }
  void carregar_ate(double fracao) { carregar(estado->capacidade() * fracao); }

  eng::Pcg32 rng{11};
  std::unique_ptr<EstadoJogador> estado;
  eng::Node3D* atores = nullptr;
  CorposLoot* corpos = nullptr;
  std::vector<std::string> toasts;
  std::vector<ItemLoot> pegos;
};

}  // namespace combate_teste
