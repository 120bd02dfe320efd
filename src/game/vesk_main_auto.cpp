// The root's corpses and spell book, and the auto-hunt: picking monsters in the zone, looting
// the hero's own kills, drinking potions and casting from the shortcut bar by itself.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/ui/canvas_layer.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/ataque_area.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_loot.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr int RAIO_LOOT = 8;
constexpr int PASSOS_ATE_CORPO = 40;
constexpr int IGNORADOS_MAX = 64;
// Farthest distance, in tiles, at which a monster is picked. The search starts from 22 + 1 with a
// strict comparison, so one at exactly 22 still qualifies.
constexpr int ALCANCE_CACA = 22;
constexpr int PERTO_DO_CENTRO = 3;
constexpr double POCAO_S = 2.0;
constexpr double MAGIA_S = 0.5;
constexpr double HP_POCAO = 0.4;
constexpr double AVISO_MAGIA_S = 0.05;


}  // namespace

void VeskMain::_criar_corpos() {
  corpos = make_child<CorposLoot>();
  // The map, state and bots are dereferenced here, so all three must exist before this call. The
  // corpses also receive the bots' random generator instead of one of their own.
  corpos->setup(*mapa, *estado, sfx, _actors_root, [this](const std::string& t) { _toast(t); }, bots->rng);
  if (_ui) corpos->anexar_janela(_ui->add_child(std::make_unique<JanelaLoot>(*corpos)));
  corpos->pegou.connect(this, [this](int id, int n) { _on_pegou(id, n); });
  vizinhos.criar_corpo = [this](const VizinhosRaiz::MorteBicho& m) {
    return corpos->criar(m.type_id, m.tile, m.nome, m.shape, m.cor, m.acento);
  };
  vizinhos.marcar_do_heroi = [this](int id) { corpos->marcar_do_heroi(id); };
  vizinhos.ultimo_raro = [this] { return corpos->ultimo_raro; };
  vizinhos.corpos_para_lista = [this] { return corpos->para_lista(); };
  vizinhos.corpos_de_lista = [this](const eng::Array& l) { corpos->de_lista(l); };
  vizinhos.corpos_atualizar_andar = [this](int z) {
    corpos->fechar();
    corpos->atualizar_andar(z);
  };
}

void VeskMain::_criar_magias() {
  magias = make_child<Magias>();
  Magias::Colaboradores c;
  c.estado = estado.get();
  c.bots = bots;
  c.alvo = alvo;
  c.fx = fx;
  c.sfx = sfx;
  c.mapa = mapa.get();
  c.heroi = _heroi_fig;
  // The tile is handed over as a function so that each call reads where the hero stands then, not
  // where he stood during setup.
  c.heroi_grid = [this] { return player_grid; };
  c.matou = [this](int xp, const std::string& nome, eng::Vec3i g) { _on_player_kill(xp, nome, g); };
  c.mundo = _world_root;
  c.ui = _ui;
  c.rng = &bots->rng;
  magias->setup(std::move(c));
  magias->usar_item_cb = [this](int id) { usar_item(id); };
  magias->tiles_area = [this](const std::string& forma, int tam, eng::Vec2i o, eng::Vec2i dir, int gz) {
    return AtaqueArea::tiles(forma, tam, o, dir, mapa.get(), gz);
  };
  magias->aviso_area = [this](const std::vector<eng::Vec2i>& ts, int gz, eng::Color cor) {
    AtaqueArea::criar(_world_root, ts, gz, AVISO_MAGIA_S, "", cor)->estourar();
  };
  // With no hero figure the direction is worked out from angle 0.
  magias->direcao_heroi = [this] { return Magias::direcao_grade(player_node ? player_node->rotation().y : 0.0f); };
  magias->falar = [this](const std::string& t, float s) {
    if (player_node) player_node->say(t, s);
  };
  magias->animar_conjurar = [this] {
    if (BonecoVesk* b = player_node; b && b->usa_rig()) b->trigger_cast();
  };
  magias->animar_ataque = [this] {
    if (player_node) player_node->trigger_attack();
  };
  vizinhos.atalhos_texto = [this] { return Magias::texto_atalhos(magias->atalhos()); };
}

void VeskMain::_toggle_auto_hunt() {
  auto_hunt = !auto_hunt;
  // Both switching on and switching off start clean: the route, the chosen corpse and the two
  // ignore lists are forgotten, so things skipped in an earlier hunt can be tried again.
  _walk_path.clear();
  _auto_corpo = -1;
  _auto_ignorar.clear();
  _auto_mob_ignorar.clear();
  estado->idle_ativo = auto_hunt;
  // The zone is centred on the tile where the hunt was switched on. Switching off leaves the old
  // centre in place.
  if (auto_hunt) estado->idle_zona = player_grid;
  _toast(auto_hunt ? eng::format("Auto-Hunt ATIVO (zona de %d tiles; Shift+F3 muda)", estado->idle_raio)
                   : std::string("Auto-Hunt desligado"));
  _refresh_hud_text();
}

void VeskMain::_ciclar_raio_idle() {
  const auto it = std::find(RAIOS_IDLE.begin(), RAIOS_IDLE.end(), estado->idle_raio);
  // The last radius wraps to the first, and a value not in the list also restarts there. The end
  // test must come before it + 1, since stepping past the end is undefined.
  estado->idle_raio = it == RAIOS_IDLE.end() || it + 1 == RAIOS_IDLE.end() ? RAIOS_IDLE[0] : *(it + 1);
  _toast(eng::format("Zona do Auto-Hunt: %d tiles em volta do ponto de inicio", estado->idle_raio));
}

// Returns the index in world_mobs of the nearest living monster on the hero's floor, or -1. On
// equal distance the lower index wins. The zone limit applies only while the hero is on the zone's
// own floor.
int VeskMain::_alvo_na_zona() {
  const eng::Vec3i centro = estado->idle_zona;
  const bool com_zona = centro.z == player_grid.z;
  int melhor = -1, melhor_d = ALCANCE_CACA + 1;
  for (size_t i = 0; i < bots->world_mobs.size(); ++i) {
    const Criatura& m = bots->world_mobs[i];
    if (m.dead || m.is_npc || m.grid.z != player_grid.z) continue;
    const int d = distancia_grade(m.grid, player_grid);
    if (auto it = _auto_mob_ignorar.find(int(i)); it != _auto_mob_ignorar.end()) {
      // An ignored monster stays skipped until it is on the hero's tile or next to it; then it
      // leaves the ignore list, even if the zone test below rejects it.
      if (d > 1) continue;
      _auto_mob_ignorar.erase(it);
    }
    if (com_zona && distancia_grade(m.grid, centro) > estado->idle_raio) continue;
    if (d < melhor_d) {
      melhor = int(i);
      melhor_d = d;
    }
  }
  return melhor;
}

// True means looting takes this step and _passo_auto must not look for a monster; false leaves the
// step free for the hunt.
bool VeskMain::_auto_loot() {
  if (_auto_corpo >= 0) {
    const Corpo* c = corpos->corpo(_auto_corpo);
    if (!c || c->itens.empty()) _auto_corpo = -1;
  }
  if (_auto_corpo < 0) {
    // Being overloaded only stops the choice of a new corpse; one already chosen is still pursued.
    if (estado->sobrecarregado()) return false;
    // The list is emptied once it holds more than 64 entries, which bounds its growth at the price
    // of trying old corpses again.
    if (_auto_ignorar.size() > size_t(IGNORADOS_MAX)) _auto_ignorar.clear();
    _auto_corpo = corpos->mais_perto_com_loot(player_grid, RAIO_LOOT, _auto_ignorar);
    if (_auto_corpo < 0) return false;
    _walk_path.clear();
  }
  const eng::Vec3i g = corpos->corpo(_auto_corpo)->grid;
  if (distancia_grade(g, player_grid) <= 1) {
    const int pegos = corpos->pegar_auto(_auto_corpo);
    // Whatever could not be taken stays in the corpse, so it is ignored from now on; otherwise the
    // next search could pick it again and hold the hero there.
    if (!corpos->corpo(_auto_corpo)->itens.empty()) _auto_ignorar.insert(_auto_corpo);
    if (pegos > 0) ++auto_stats["lootes"];
    _auto_corpo = -1;
    _walk_path.clear();
    return true;
  }
  if (_walk_path.empty()) {
    _walk_path = mapa->find_path({player_grid.x, player_grid.y}, {g.x, g.y}, player_grid.z, PASSOS_ATE_CORPO);
    if (_walk_path.empty()) {
      // No route within the step limit: the corpse is ignored so the search does not return to it
      // each time.
      _auto_ignorar.insert(_auto_corpo);
      _auto_corpo = -1;
      return false;
    }
  }
  // A monster on the next step refuses it and clears the path; planning it again would keep
  // the hero standing there under attack, so the fight comes first and the corpse waits.
  const eng::Vec2i passo = _walk_path.front();
  if (bots->monstro_em({passo.x, passo.y, player_grid.z})) {
    // _auto_corpo is kept, so a later call plans a fresh route to the same corpse.
    _walk_path.clear();
    return false;
  }
  return true;
}

void VeskMain::_passo_auto() {
  // The order matters, because _auto_loot changes the route and the chosen corpse: it runs only
  // while hunting and with no target marked.
  if (!auto_hunt || alvo->tem_alvo() || _auto_loot()) return;
  if (const int m = _alvo_na_zona(); m >= 0) {
    alvo->marcar(m);
    return;
  }
  const eng::Vec3i centro = estado->idle_zona;
  // With nothing to fight or loot, the hero walks back once he is more than 3 tiles from the
  // centre: at 3 he stays, at 4 he returns.
  if (_walk_path.empty() && centro.z == player_grid.z && distancia_grade(centro, player_grid) > PERTO_DO_CENTRO)
    _walk_path = mapa->find_path({player_grid.x, player_grid.y}, {centro.x, centro.y}, player_grid.z);
}

void VeskMain::_auto_pocao() {
  // The threshold is cut to a whole number: with 152 maximum health, 60.8 becomes 60, so 60 waits
  // and 59 drinks.
  if (!auto_hunt || _pocao_cd > 0.0 || estado->hp >= int(estado->max_hp * HP_POCAO)) return;
  // The first potion carried, in the order of POCOES_AUTO, is used. With none, the cooldown is not
  // started.
  const auto p = std::find_if(POCOES_AUTO.begin(), POCOES_AUTO.end(), [this](int id) { return estado->contar(id) > 0; });
  if (p == POCOES_AUTO.end()) return;
  usar_item(*p);
  _pocao_cd = POCAO_S;
}

void VeskMain::_auto_magia() {
  std::string cura, ataque;
  int custo_cura = -1;
  for (const Atalho& a : magias->atalhos()) {
    if (a.tipo != Atalho::Tipo::magia) continue;
    const eng::Dict m = magias->defs.get_dict(a.id);
    const std::string tipo = m.get_string("tipo");
    const int custo = int(m.get_int("mana", 0));
    // Keeps the costliest heal the mana can pay: with 50 mana and heals at 20, 45 and 80, the one
    // at 45 is chosen. Starting from -1 lets a free heal qualify.
    if (tipo == "cura" && custo <= estado->mana && custo > custo_cura) {
      cura = a.id;
      custo_cura = custo;
    }
    // For attacks the first ready spell in shortcut order wins, whatever its cost.
    if (ataque.empty() && (tipo == "alvo" || tipo == "area") && magias->recarga(a.id) <= 0.0) ataque = a.id;
  }
  if (!cura.empty() && estado->hp < estado->max_hp / 2) {
    if (magias->lancar(cura).empty()) ++auto_stats["curas"];
    // The pause starts even if the cast failed, and an urgent heal ends the turn before any
    // attack.
    _auto_magia_cd = MAGIA_S;
    return;
  }
  // Below full mana nothing more is cast, which keeps the reserve for healing.
  if (estado->mana < estado->max_mana) return;
  // A ready attack spell rules out the practice heal below, even when no target is in reach. That
  // heal only spends full mana when no attack is ready.
  if (!ataque.empty()) {
    const eng::Dict m = magias->defs.get_dict(ataque);
    // Area spells wait until the target is at most 1 tile away; the others use their own range, or
    // 5 if none is given.
    const int alcance = m.get_string("tipo") == "area" ? 1 : int(m.get_int("alcance", 5));
    if (alvo->tem_alvo() && bots->world_mobs[size_t(alvo->alvo_idx)].grid.z == player_grid.z &&
        distancia_grade(bots->world_mobs[size_t(alvo->alvo_idx)].grid, player_grid) <= alcance && magias->lancar(ataque).empty())
      ++auto_stats["ataques"];
  } else if (!cura.empty() && magias->lancar(cura).empty()) {
    ++auto_stats["treinos"];
  }
  _auto_magia_cd = MAGIA_S;
}
