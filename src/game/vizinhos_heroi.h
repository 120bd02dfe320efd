#pragma once
// What the hero's movement, keys and uses ask of the figure, the creatures, the combat target,
// the interactive world, the editor and the windows, as function values that each system fills
// when it is created. An empty value means the system is not there, and its part is skipped.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <vector>

#include "engine/core/math_types.h"
#include "engine/scene/input_event.h"

struct VizinhosHeroi {
  // The hero's figure.
  std::function<void(float, float)> face_dir;
  std::function<void(bool)> andando;
  // Animation speed fixed to the body's speed.
  std::function<void(float)> vel_fixa;
  std::function<void()> parado_no_lugar;
  std::function<bool()> congelado;
  // Yaw of the figure's root pivot; none for a figure without one (it never turns slowly).
  std::function<std::optional<float>()> yaw_figura;
  std::function<void(std::optional<eng::Vec3>)> olhar_para;
  // A rigged figure that plays its own foot contacts.
  std::function<bool()> passo_pelo_pe;
  // Creatures: a live monster on the tile; the nearest live monster (tile, reach) and a
  // creature's figure position; the first creature of a type says a line.
  std::function<bool(eng::Vec3i)> monstro_em;
  std::function<int(eng::Vec3i, int)> mob_mais_perto;
  std::function<std::optional<eng::Vec3>(int)> pos_mob;
  std::function<void(int, const std::string&)> tipo_diz;
  // A simulated player or a creature that is not dead stands on the tile (NPCs included).
  std::function<bool(eng::Vec3i)> ocupado;
  // Combat target: its index (-1 none) and its step of this frame.
  std::function<int()> alvo_idx;
  std::function<eng::Vec2i(double)> alvo_passo;
  // Picks on the screen: the monster under the pointer (-1 none), which becomes the target.
  std::function<int(eng::Vec2)> mob_na_tela;
  std::function<void(int)> marcar_alvo;
  // NPCs: the visible ones (creature index, tile, feet position); opening the dialogue; the
  // NPC figure of the open dialogue window (none when closed) and its closing.
  struct Npc {
    int idx;
    eng::Vec3i grid;
    eng::Vec3 pes;
  };
  std::function<std::vector<Npc>()> npcs;
  std::function<void(int)> abrir_janela_npc;
  std::function<std::optional<eng::Vec3>()> janela_npc_figura;
  std::function<void()> fechar_janela_npc;
  // Corpses on the hero's floor: the one under the pointer (-1 none), its tile while it
  // exists, its loot window.
  std::function<int(eng::Vec2)> corpo_na_tela;
  std::function<std::optional<eng::Vec3i>(int)> corpo_tile;
  std::function<void(int)> abrir_loot;
  // The interactive world's stone piles and readables at a screen point: true when one was
  // there (it digs, reads or walks there itself).
  std::function<bool(eng::Vec2)> usar_pilha_na_tela;
  std::function<bool(eng::Vec2)> ler_na_tela;
  // The classic HUD's share of an input event: true when consumed.
  std::function<bool(const eng::InputEvent&)> hud_entrada;
  // A simulated player for the director's focus light: its tile and figure position while its
  // figure exists and is visible.
  std::function<std::optional<std::pair<eng::Vec3i, eng::Vec3>>(int)> bot_seguido;
  // Magic fields on a stepped tile.
  std::function<void(eng::Vec3i)> pisou_heroi;
  // Map editor open; NPC window's text field has the focus; loot window closes.
  std::function<bool()> admin_ativo;
  std::function<bool()> digitando;
  std::function<void()> loot_fechar;
};
