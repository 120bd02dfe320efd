/*
 * Turns clicks, keys and stored goals into the hero's steps and into the use of doors, chests,
 * levers, stairs, NPCs and corpses. A thing in reach is used at once; one farther off is kept in a
 * _pending_ field while a route to it goes into _walk_path. _logica_passo then takes one tile of
 * that route at a time, and _passo_pendentes finishes the stored use when the hero is near enough.
 * Other systems are reached through the function values in vizinhos and vizinhos_heroi, which are
 * tested before use because they may be empty.
 */
#include <algorithm>
#include <climits>

#include "engine/core/args.h"
#include "engine/render/camera3d.h"
#include "src/audio/sfx.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/quests/motor_quests.h"
#include "src/world/distancia_grade.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

// The two "none" values are told apart by different fields: SEM_TILE by z == -99, SEM_USO by x ==
// -1. A test on the wrong field would take "none" for a real tile.
constexpr eng::Vec3i SEM_TILE{0, 0, -99};
constexpr eng::Vec3i SEM_USO{-1, -1, -1};

}  // namespace

void VeskMain::_limpar_pendentes() {
  // Drops the stored goals only; _walk_path and _rota_final keep their values.
  _pending_npc = -1;
  _pending_porta = SEM_TILE;
  _pending_bau = SEM_TILE;
  _pending_alavanca = SEM_TILE;
  _pending_corpo = -1;
  _pending_use_tile = SEM_USO;
}

// Chebyshev distance over x and y; things on another floor are never in reach.
int VeskMain::alcance(eng::Vec3i de, eng::Vec3i ate) {
  // INT_MAX fails any "<= reach" test, but it must not be added to. From {5, 5, 0} to {6, 4, 0}
  // the result is 1.
  if (de.z != ate.z) return INT_MAX;
  return distancia_grade(de, ate);
}

// --- Clicks ---

void VeskMain::_handle_right_click(eng::Vec2 tela) {
  // The order of the picks below is the priority when things overlap on the screen: NPC, door,
  // stone pile, chest, lever, corpse, readable, stair. The first hit ends the click.
  const bool diretor = cam_ctrl && cam_ctrl->director_mode;
  if (_admin_ativo() || diretor || _morto) return;
  const int z = player_grid.z;
  if (const int npc = _npc_na_tela(tela); npc >= 0) {
    _falar_com_npc(npc);
    return;
  }
  if (const eng::Vec3i p = _porta_clicada(tela); p.z != -99) {
    if (alcance(player_grid, p) <= 1) {
      usar_porta(p);
    } else {
      _pending_porta = p;
      _caminho_ate_perto(p, 1, true);
    }
    return;
  }
  if (vizinhos_heroi.usar_pilha_na_tela && vizinhos_heroi.usar_pilha_na_tela(tela)) return;
  if (const eng::Vec3i b = _bau_clicado(tela); b.z != -99) {
    if (alcance(player_grid, b) <= 1) {
      _abrir_bau(b);
    } else {
      _pending_bau = b;
      _caminho_ate_perto(b, 1, false);
    }
    return;
  }
  if (const eng::Vec3i a = _alavanca_clicada(tela); a.z != -99) {
    if (alcance(player_grid, a) <= 1) {
      _puxar_alavanca(a);
    } else {
      _pending_alavanca = a;
      _caminho_ate_perto(a, 1, false);
    }
    return;
  }
  if (const int c = vizinhos_heroi.corpo_na_tela ? vizinhos_heroi.corpo_na_tela(tela) : -1; c >= 0) {
    const auto t = vizinhos_heroi.corpo_tile ? vizinhos_heroi.corpo_tile(c) : std::nullopt;
    if (t && alcance(player_grid, *t) <= 1) {
      if (vizinhos_heroi.abrir_loot) vizinhos_heroi.abrir_loot(c);
    } else if (t) {
      _pending_corpo = c;
      // A stair still pending would be used as soon as this route passed within one tile of it.
      _pending_use_tile = SEM_USO;
      if (vizinhos.alvo_limpar) vizinhos.alvo_limpar();
      _walk_path = mapa->find_path({player_grid.x, player_grid.y}, {t->x, t->y}, z);
    }
    return;
  }
  if (vizinhos_heroi.ler_na_tela && vizinhos_heroi.ler_na_tela(tela)) return;
  const eng::Vec3i s = _find_clicked_stair_tile(tela);
  // Here z only tells whether a stair was found, with 0 for none; the tile itself is built with
  // the hero's floor.
  if (s.z == 0) return;
  const eng::Vec3i t{s.x, s.y, z};
  if (alcance(player_grid, t) <= 1) {
    use_tile_at({s.x, s.y});
    return;
  }
  auto_hunt = false;
  _pending_use_tile = t;
  _walk_path = mapa->find_path({player_grid.x, player_grid.y}, {s.x, s.y}, z);
  // When no route ends on the stair tile itself, a walkable tile near it will do, since the use
  // needs only a distance of 1.
  if (_walk_path.empty()) _caminho_ate_perto(t, 2, false);
}

// Searches on the hero's own floor; the z of t is not used.
void VeskMain::_caminho_ate_perto(eng::Vec3i t, int raio, bool abre_portas) {
  const eng::Vec3i g = mapa->find_nearest_walkable({t.x, t.y, player_grid.z}, raio);
  _walk_path = mapa->find_path({player_grid.x, player_grid.y}, {g.x, g.y}, player_grid.z, 160, abre_portas);
}

void VeskMain::_handle_ground_click(eng::Vec2 tela, bool alt) {
  const auto g = _grid_sob_tela(tela);
  if (!g) return;
  if (_admin_ativo()) {
    // The editor works on the floor being shown, which need not be the hero's.
    _clique_admin({g->x, g->y, mapa->active_floor}, alt);
    return;
  }
  if (const int mob = vizinhos_heroi.mob_na_tela ? vizinhos_heroi.mob_na_tela(tela) : -1; mob >= 0) {
    if (vizinhos_heroi.marcar_alvo) vizinhos_heroi.marcar_alvo(mob);
    // The route is emptied because _logica_passo asks for a step towards the target only when
    // there is none.
    _walk_path.clear();
    _pending_use_tile = SEM_USO;
    return;
  }
  if (vizinhos.alvo_limpar) vizinhos.alvo_limpar();
  _pending_corpo = -1;
  // Otherwise the next leg of an older long route would begin once this walk ended.
  _rota_final = {-1, -1, -99};
  auto_hunt = false;
  andar_ate(*g);
  _seg_ativo = true;
  _seg_t = 0.0;
  _seg_repath = 0.0;
}

// Tries the tile itself, then the nearest walkable one within 3 tiles. On failure it returns false
// and the former route is gone too, as _walk_path has been replaced by an empty one.
bool VeskMain::andar_ate(eng::Vec2i g2, bool marcar) {
  const int z = player_grid.z;
  const eng::Vec2i de{player_grid.x, player_grid.y};
  MapaVesk::Rota rota = mapa->find_path(de, g2, z, 160, true);
  if (rota.empty()) {
    const eng::Vec3i perto = mapa->find_nearest_walkable({g2.x, g2.y, z}, 3);
    rota = mapa->find_path(de, {perto.x, perto.y}, z, 160, true);
  }
  _walk_path = rota.empty() ? rota : mapa->suavizar_rota(de, rota, z);
  if (_walk_path.empty()) return false;
  if (marcar) _mostrar_marcador(_walk_path.back());
  return true;
}

bool VeskMain::use_tile_at(eng::Vec2i t2) {
  const int z = player_grid.z;
  const int delta = mapa->get_stair_delta(t2.x, t2.y, z);
  // Leaves before _pending_use_tile is cleared, so a stair reached during a floor change stays
  // pending for a later step.
  if (delta == 0 || _troca_pendente != 0 || _portal_pendente) return false;
  const std::string tipo = mapa->get_stair_kind(t2.x, t2.y, z);
  _pending_use_tile = SEM_USO;
  // One item of either id is enough, and without a state the hero counts as having no rope.
  if (tipo == "rope_spot" && (!estado || estado->contar(2120) + estado->contar(239) < 1)) {
    _toast("Voce precisa de uma corda (Rope) para subir aqui.");
    return false;
  }
  _walk_path.clear();
  if (vizinhos_heroi.face_dir)
    vizinhos_heroi.face_dir(float(t2.x - player_grid.x), float(t2.y - player_grid.y));
  // The hero is set on the stair tile before _change_floor runs, and the old tile is kept for the
  // case that it fails. The 0.7 in _stair_cd stays either way.
  const eng::Vec3i antes = player_grid;
  player_grid = {t2.x, t2.y, z};
  _stair_cd = 0.7;
  // A stair that leads nowhere leaves the hero where it stood.
  if (!_change_floor(delta)) {
    player_grid = antes;
    return false;
  }
  if (tipo == "grate")
    _toast("Voce desceu pelo bueiro!");
  else if (tipo == "rope_spot")
    _toast("Voce usou a corda (Rope)!");
  else if (tipo == "hole")
    _toast("Voce entrou no buraco!");
  else
    _toast(delta < 0 ? "Voce subiu a escada!" : "Voce desceu a escada!");
  return true;
}

void VeskMain::_manual_attack_nearest() {
  if (!vizinhos_heroi.mob_mais_perto || !vizinhos_heroi.marcar_alvo) return;
  const int idx = vizinhos_heroi.mob_mais_perto(player_grid, 5);
  if (idx >= 0) vizinhos_heroi.marcar_alvo(idx);
}

// --- Doors, chests, levers ---

std::string VeskMain::usar_porta(eng::Vec3i t) {
  const eng::Vec3 som = MapaVesk::grid_to_world(t.x, t.y, t.z) + eng::Vec3(0.0f, 1.0f, 0.0f);
  auto tocar = [&](const char* id, float db, float pitch) {
    if (sfx) sfx->play_3d(id, som, db, pitch);
  };
  // Asked before the map, so a key does not open a door that a lever holds shut.
  if (quests && quests->porta_travada_por_alavanca(t)) {
    _toast("Esta porta esta trancada por um mecanismo secreto.");
    tocar("crunch_metal", -10.0f, 1.4f);
    return "trancada";
  }
  // The map makes the change and answers with a word, which picks the sound and message here and
  // is also returned to the caller.
  const std::string r = mapa->alternar_porta(t.x, t.y, t.z, tem_chave(), _tile_ocupado(t));
  if (r == "abriu") {
    tocar("crunch_madeira", -6.0f, 0.6f);
    if (vizinhos_heroi.face_dir) vizinhos_heroi.face_dir(float(t.x - player_grid.x), float(t.y - player_grid.y));
  } else if (r == "fechou") {
    tocar("crunch_madeira", -4.0f, 0.8f);
  } else if (r == "trancada") {
    _toast("Esta trancada. Voce precisa de uma chave.");
    tocar("crunch_metal", -10.0f, 1.4f);
  } else if (r == "ocupada") {
    _toast("Tem alguem na porta.");
  } else if (r == "fixa") {
    _toast("Esta porta nao fecha.");
  }
  return r;
}

// Goes by the item's name, not its id: "key" anywhere in the lower-cased name counts, so a new
// item with those letters in its name opens locked doors too.
bool VeskMain::tem_chave() const {
  if (!estado) return false;
  for (const eng::Dict& e : estado->todas_entradas()) {
    const std::string nome = eng::to_lower(estado->nome_item(int(e.get_int("id"))));
    if (nome.find("key") != std::string::npos) return true;
  }
  return false;
}

bool VeskMain::_tile_ocupado(eng::Vec3i t) const {
  // The hero counts as well, so its own tile is reported as taken when a door is used.
  return t == player_grid || (vizinhos_heroi.ocupado && vizinhos_heroi.ocupado(t));
}

void VeskMain::_abrir_bau(eng::Vec3i t) {
  if (quests) _toast(quests->abrir_bau(t));
}

void VeskMain::_puxar_alavanca(eng::Vec3i t) {
  if (!quests) return;
  _toast(quests->puxar_alavanca(t, *mapa));
  if (sfx) sfx->play_3d("crunch_metal", MapaVesk::grid_to_world(t.x, t.y, t.z), -6.0f, 0.9f);
}

// --- Pickers ---

int VeskMain::_npc_na_tela(eng::Vec2 tela) const {
  // Measures from a point 0.9 above the feet to the pointer and takes the nearest NPC closer than
  // 48 pixels. Equal distances go to the lower index, whatever the order of the list. Points
  // behind the camera are skipped, as their projection would mean nothing.
  if (!_cam || !vizinhos_heroi.npcs) return -1;
  int melhor = -1;
  float melhor_d = 48.0f;
  for (const auto& npc : vizinhos_heroi.npcs()) {
    const eng::Vec3 p = npc.pes + eng::Vec3(0.0f, 0.9f, 0.0f);
    if (_cam->is_position_behind(p)) continue;
    const float d = glm::distance(_cam->unproject_position(p), tela);
    if (d < melhor_d || (d == melhor_d && melhor >= 0 && npc.idx < melhor)) {
      melhor_d = d;
      melhor = npc.idx;
    }
  }
  return melhor;
}

std::optional<eng::Vec3i> VeskMain::_npc_grid(int idx) const {
  if (!vizinhos_heroi.npcs) return std::nullopt;
  for (const auto& npc : vizinhos_heroi.npcs())
    if (npc.idx == idx) return npc.grid;
  return std::nullopt;
}

eng::Vec3i VeskMain::_porta_clicada(eng::Vec2 tela) {
  const float h = _altura_plano();
  // Tried from the top down: a click on the upper part of a door would, on the ground plane, fall
  // on a tile behind it.
  for (float dh : {1.2f, 0.6f, 0.0f}) {
    auto hit = _tile_no_plano(tela, h + dh);
    if (hit && mapa->porta_no_tile(hit->first.x, hit->first.y, player_grid.z) != 0)
      return {hit->first.x, hit->first.y, player_grid.z};
  }
  return SEM_TILE;
}

eng::Vec3i VeskMain::_quest_clicada(eng::Vec2 tela, bool bau) {
  if (!quests) return SEM_TILE;
  const float h = _altura_plano();
  for (float dh : {0.4f, 0.0f}) {
    auto hit = _tile_no_plano(tela, h + dh);
    if (!hit) continue;
    // Accepts a click one tile off. The first match wins, not the nearest: a hit on {10, 10} tests
    // {9, 9} first and {11, 11} last.
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy) {
        const eng::Vec3i t{hit->first.x + ox, hit->first.y + oy, player_grid.z};
        if (!(bau ? quests->bau_em(t) : quests->alavanca_em(t)).empty()) return t;
      }
  }
  return SEM_TILE;
}

eng::Vec3i VeskMain::_bau_clicado(eng::Vec2 tela) { return _quest_clicada(tela, true); }
eng::Vec3i VeskMain::_alavanca_clicada(eng::Vec2 tela) { return _quest_clicada(tela, false); }

void VeskMain::_falar_com_npc(int idx) {
  const auto g = _npc_grid(idx);
  if (!g) return;
  if (alcance(player_grid, *g) <= ALCANCE_NPC) {
    _abrir_npc(idx);
    return;
  }
  _pending_npc = idx;
  if (vizinhos.alvo_limpar) vizinhos.alvo_limpar();
  // Aims one tile further in y than the NPC, whose own tile is taken: for {20, 8} the search
  // starts at {20, 9}.
  _caminho_ate_perto({g->x, g->y + 1, g->z}, 2, false);
}

void VeskMain::_abrir_npc(int idx) {
  const auto npcs = vizinhos_heroi.npcs ? vizinhos_heroi.npcs() : std::vector<VizinhosHeroi::Npc>{};
  for (const auto& npc : npcs)
    if (npc.idx == idx && player_node && vizinhos_heroi.face_dir) {
      // Tile x and y lie along world x and z, hence d.z as the second value. The window opens even
      // if the figure cannot be turned.
      const eng::Vec3 d = npc.pes - player_node->global_position();
      vizinhos_heroi.face_dir(d.x, d.z);
    }
  if (vizinhos_heroi.abrir_janela_npc) vizinhos_heroi.abrir_janela_npc(idx);
}

// --- Step logic ---

void VeskMain::_logica_passo(double delta) {
  // Walking more than 5 units away from the NPC closes its window.
  if (vizinhos_heroi.janela_npc_figura && player_node) {
    const auto npc = vizinhos_heroi.janela_npc_figura();
    if (npc && glm::distance(*npc, player_node->global_position()) > 5.0f && vizinhos_heroi.fechar_janela_npc)
      vizinhos_heroi.fechar_janela_npc();
  }
  bool moveu = false;
  if (_teclado_livre()) {
    const eng::Vec2i eixos = _eixos_teclado();
    const eng::Vec2i passo = passo_do_teclado(cam_ctrl ? cam_ctrl->yaw : 0.0f, eixos.x, eixos.y);
    // Any key direction cancels auto-hunt, route, corpse and stair, even when the step itself is
    // blocked.
    if (passo != eng::Vec2i(0)) {
      auto_hunt = false;
      _pending_use_tile = SEM_USO;
      _pending_corpo = -1;
      _rota_final = {-1, -1, -99};
      _walk_path.clear();
      _seg_ativo = false;
      _seg_t = 0.0;
      moveu = _try_step_player(passo.x, passo.y);
    }
  }
  if (moveu) return;
  if (_passo_pendentes()) return;
  if (auto_hunt && alvo) _passo_auto();
  const int alvo = vizinhos_heroi.alvo_idx ? vizinhos_heroi.alvo_idx() : -1;
  // The target moves the hero only while no route is left, so a walk that was asked for comes
  // first.
  if (alvo >= 0 && _walk_path.empty() && vizinhos_heroi.alvo_passo) {
    const eng::Vec2i p = vizinhos_heroi.alvo_passo(delta);
    if (p != eng::Vec2i(0) && _try_step_player(p.x, p.y)) return;
  }
  if (_walk_path.empty() && _rota_final.z != -99) {
    // A long route is given up when the hero has changed floor; otherwise its next leg is worked
    // out now that the last one is used up.
    if (_rota_final.z != player_grid.z)
      _rota_final = {-1, -1, -99};
    else
      _proxima_perna();
  }
  if (_walk_path.empty()) return;
  const eng::Vec2i proximo = _walk_path.front();
  _walk_path.erase(_walk_path.begin());
  if (_try_step_player(proximo.x - player_grid.x, proximo.y - player_grid.y)) return;
  // The tile was taken off the route before the attempt. If the attempt opened a door, it goes
  // back to the front and the next step walks through; any other obstacle ends the route.
  if (_abriu_porta_agora)
    _walk_path.insert(_walk_path.begin(), proximo);
  else
    _walk_path.clear();
}

// Pending things in reach are finished; true when a stair use ended the step logic.
bool VeskMain::_passo_pendentes() {
  // The NPC's tile is looked up anew on each call, since it may have moved. If the route runs out
  // before it is in reach, the talk is forgotten; a door, chest or lever stays pending instead.
  if (_pending_npc >= 0) {
    const auto g = _npc_grid(_pending_npc);
    if (g && alcance(player_grid, *g) <= ALCANCE_NPC) {
      _abrir_npc(_pending_npc);
      _pending_npc = -1;
      _walk_path.clear();
    } else if (_walk_path.empty()) {
      _pending_npc = -1;
    }
  }
  if (_pending_porta.z != -99 && alcance(player_grid, _pending_porta) <= 1) {
    usar_porta(_pending_porta);
    _pending_porta = SEM_TILE;
    _walk_path.clear();
  }
  if (_pending_bau.z != -99 && alcance(player_grid, _pending_bau) <= 1) {
    _abrir_bau(_pending_bau);
    _pending_bau = SEM_TILE;
    _walk_path.clear();
  }
  if (_pending_alavanca.z != -99 && alcance(player_grid, _pending_alavanca) <= 1) {
    _puxar_alavanca(_pending_alavanca);
    _pending_alavanca = SEM_TILE;
    _walk_path.clear();
  }
  if (_pending_corpo >= 0) {
    const auto t = vizinhos_heroi.corpo_tile ? vizinhos_heroi.corpo_tile(_pending_corpo) : std::nullopt;
    // The corpse may be gone before the hero arrives.
    if (!t) {
      _pending_corpo = -1;
    } else if (alcance(player_grid, *t) <= 1) {
      if (vizinhos_heroi.abrir_loot) vizinhos_heroi.abrir_loot(_pending_corpo);
      _pending_corpo = -1;
      _walk_path.clear();
    }
  }
  if (_pending_use_tile.x != -1 && alcance(player_grid, _pending_use_tile) <= 1) {
    use_tile_at({_pending_use_tile.x, _pending_use_tile.y});
    // True whatever use_tile_at answers, because the floor and tile may have changed and the rest
    // of the step would work with an outdated route.
    return true;
  }
  return false;
}
