#pragma once
// What the root asks of the systems that it creates after its own members, as function values
// that each system fills when it is created at its start-up step. An empty value means the
// system is not there: the root then does what its rules say for a missing system.
#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "src/audio/vizinhos_som.h"

struct VizinhosRaiz {
  // Minimap: explored tiles per floor, and the redraw from such a record.
  std::function<eng::Dict()> minimapa_para_dict;
  std::function<void(const eng::Dict&)> minimapa_de_dict;
  // Hero movement: the long walk to a tile the minimap was clicked on.
  std::function<void(eng::Vec3i)> rota_longa;
  // Hero items: the use of an item by id (potions, runes, food, tools).
  std::function<void(int)> usar_item;
  // Corpses: the save entries, their restore and the corpses shown for a floor.
  std::function<eng::Array()> corpos_para_lista;
  std::function<void(const eng::Array&)> corpos_de_lista;
  std::function<void(int)> corpos_atualizar_andar;
  // Hero target: whether one is marked, dropping it, the stance's name.
  std::function<bool()> tem_alvo;
  std::function<void()> alvo_limpar;
  std::function<std::string()> postura;
  // Creatures and simulated players.
  BichosSom bichos;
  std::function<int()> n_bots;
  std::function<void(double, eng::Vec3i)> bots_tick;
  // Spawns near the tile are activated and the figures of its floor shown.
  std::function<void(eng::Vec3i)> bots_andar;
  // Camera rig: (delta, target point, hero yaw, simulated players).
  std::function<void(double, eng::Vec3, float, int)> update_cam;
  // HUD: death panel, console line of a toast.
  std::function<void()> mostrar_morte;
  std::function<void()> esconder_morte;
  std::function<void(const std::string&)> aviso;
  // Map editor: open or close, answering the new state; select a tile.
  std::function<bool()> admin_toggle;
  std::function<void(eng::Vec3i)> admin_select_tile;
  // Camera rig view switch, answering whether the third-person view is on.
  std::function<bool()> toggle_view;
  // Stance cycle of the target system, answering the new stance's name.
  std::function<std::string()> ciclar_postura;
  // Actions of the button row owned by other parts, by label.
  std::function<void()> toggle_director, toggle_auto_hunt, cycle_vocation, alternar_skills,
      alternar_inventario, alternar_diario, toggle_clean_plate;
  // Director mode: on, and the followed player's description.
  std::function<bool()> director_ativo;
  std::function<std::string()> director_info;
  // A dead creature as the corpse needs it: record and figure.
  struct MorteBicho {
    int type_id = 0;
    eng::Vec3i tile{0, 0, -99};
    std::string nome, shape;
    eng::Color cor{0, 0, 0, 0}, acento{0, 0, 0, 0};
    bool atacante_heroi = false;  // the last attacker was the hero's figure
    int atacante_bot = -1;        // index of the simulated player that struck last, -1 none
  };
  std::function<MorteBicho(int)> morte_bicho;
  // Corpses: a new corpse (its id), the hero's kill mark, whether the last roll was rare.
  std::function<int(const MorteBicho&)> criar_corpo;
  std::function<void(int)> marcar_do_heroi;
  std::function<bool()> ultimo_raro;
  // Director event (kind, simulated player index).
  std::function<void(const std::string&, int)> evento_diretor;
  // Stance's defence factor of the target system.
  std::function<double()> defesa_mult;
  // Map editor open.
  std::function<bool()> admin_ativo;
  // Class change with its kit.
  std::function<void(const std::string&)> definir_vocacao;
  // Auto-hunt rules run by the condition tick: the potion, and the spell once its pause ends.
  std::function<void()> auto_pocao;
  std::function<void()> auto_magia;
  // Spells: the text form of the shortcut list.
  std::function<std::string()> atalhos_texto;
  // Interactive world: the loose-stone pile at or next to a tile (floor -99 none), and digging it.
  std::function<eng::Vec3i(eng::Vec3i)> pilha_perto;
  std::function<std::string(eng::Vec3i)> cavar_pilha;
  // Classic HUD: a chosen outfit shown instead of the class look, and going back to the class look.
  std::function<bool()> outfit_no_modelo;
  std::function<void()> usar_modelo_da_vocacao;
};
