// The root's use of backpack items, the class kits and class change, and digging and fishing.
#include <algorithm>
#include <cmath>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "src/audio/sfx.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

const eng::Color VERDE_CURA{0.4f, 1.0f, 0.45f};
const eng::Color TERRA{0.55f, 0.45f, 0.32f};
const eng::Color AGUA{0.75f, 0.88f, 1.0f};
const char* const MOCHILA_CHEIA = "Sua mochila esta cheia.";
constexpr int FERRO = 220, PEDRAS = 217, PEIXE = 2667;
// PEDRAS is listed twice, so two of the four equal draws give stones and the other two ids get one
// draw each.
constexpr int ACHADOS_PA[] = {PEDRAS, PEDRAS, 2677, 2328};
// Probabilities between 0 and 1, compared with randf(): a roll at or above the value finds
// nothing.
constexpr double CHANCE_MINERIO = 0.25, CHANCE_PA = 0.3, CHANCE_PEIXE = 0.35;
constexpr int AGUA_RAIO = 4;

bool eh(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// Item 0 empties the slot, while a slot that is not listed is left as it is. The novato kit, for
// example, does not touch head or legs, but the druid kit clears the head.
const std::vector<VeskMain::KitVocacao> VeskMain::KITS_VOCACAO = {
    {"novato", {{"right_hand", 2382}, {"left_hand", 2512}, {"armor", 2651}}},
    {"knight", {{"right_hand", 2412}, {"left_hand", 2530}, {"armor", 2464}, {"head", 2480}, {"legs", 2648}}},
    {"paladin", {{"right_hand", 2456}, {"left_hand", 0}, {"armor", 2467}, {"head", 2460}, {"ammo", 2544}}},
    {"druid", {{"right_hand", 0}, {"left_hand", 0}, {"armor", 0}, {"head", 0}}},
    {"sorcerer", {{"right_hand", 0}, {"left_hand", 0}, {"armor", 0}, {"head", 0}}},
};

// Tests the id in a fixed order: torch, rope, digging tools, fishing rod, rune, and at last
// consumables, so a tool does not reach the step that spends an item. A dead hero, or a count
// below one, ends the call silently.
void VeskMain::usar_item(int id) {
  if (_morto || estado->contar(id) < 1) return;
  if (eh(id, {2050, 242})) {
    estado->tocha_acesa = !estado->tocha_acesa;
    // The light depends on the torch flag, so the current floor's lighting is applied again at
    // once instead of at the next floor change.
    _apply_floor_lighting(player_grid.z);
    _toast(estado->tocha_acesa ? "Tocha acesa." : "Tocha apagada.");
    return;
  }
  if (eh(id, {2120, 239})) {
    // Searches the nine tiles around and under the hero and uses the first rope spot found; the
    // return keeps one use from acting on a second spot.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const eng::Vec3i t = player_grid + eng::Vec3i(dx, dy, 0);
        if (mapa->get_stair_kind(t.x, t.y, t.z) != "rope_spot") continue;
        use_tile_at({t.x, t.y});
        return;
      }
    _toast("Use a corda ao lado de um buraco com corda (rope spot).");
    return;
  }
  if (eh(id, {2554, 240})) return _cavar("pa");
  if (id == 2553) return _cavar("picareta");
  if (eh(id, {2580, 241})) return _pescar();
  if (!estado->def_item(id).get_string("runa").empty()) {
    if (!magias) return;
    // usar_runa answers with a message for the player; an empty one means there is nothing to
    // show.
    if (const std::string r = magias->usar_runa(id); !r.empty()) _toast(r);
    return;
  }
  _usar_consumivel(id);
}

// Refuses an unusable item before anything is removed, so a failed use costs nothing. After that
// one unit is spent, even when hp and mana are already full.
void VeskMain::_usar_consumivel(int id) {
  const eng::Dict def = estado->def_item(id);
  const int cura = int(def.get_int("heal", 0)), mana = int(def.get_int("mana", 0));
  const bool antidoto = eh(id, {8474, 247});
  // The antidote's use is the cure itself, whatever its definition heals.
  if (cura <= 0 && mana <= 0 && !antidoto) {
    _toast(eng::format("Voce nao pode usar %s.", estado->nome_item(id).c_str()));
    return;
  }
  estado->remover(id, 1);
  if (antidoto) {
    std::erase_if(estado->status, [](const auto& s) { return s.first == "poison"; });
    _toast("Voce se curou do veneno.");
  }
  // Gains stop at the maximum: 90 of 100 hp with a heal of 30 ends at 100. A negative heal or mana
  // counts as zero, so it takes nothing away.
  estado->hp = std::min(estado->max_hp, estado->hp + std::max(0, cura));
  estado->mana = std::min(estado->max_mana, estado->mana + std::max(0, mana));
  // hp, mana and status were written directly, so the signal is sent by hand to let listeners read
  // the new values.
  estado->mudou.emit();
  // A drink or a meal, as the item's definition says; its name may be in any language.
  const bool pocao = def.get_string("consumo") == "pocao";
  if (player_node) player_node->say(pocao ? "Aaaah..." : "Munch.", 1.2f);
  if (sfx) sfx->play(pocao ? "candy" : "ploc", -1.0f, -5.0f);
  if (cura > 0 && _heroi_fig) _heroi_fig->texto_flutuante(eng::format("+%d", cura), VERDE_CURA);
}

// --- Class change and kits ---

void VeskMain::_conectar_itens() {
  vizinhos.toggle_auto_hunt = [this] { _toggle_auto_hunt(); };
  vizinhos.cycle_vocation = [this] { _cycle_vocation(); };
  vizinhos.definir_vocacao = [this](const std::string& voc) { _definir_vocacao(voc); };
  vizinhos.usar_item = [this](int id) { usar_item(id); };
  vizinhos.auto_pocao = [this] { _auto_pocao(); };
  vizinhos.auto_magia = [this] { _auto_magia(); };
  // On a change of state the gift table is lowered first and then the figure is redrawn. This
  // handler also runs in the middle of _vestir_kit, whenever an item call there emits the signal.
  estado->mudou.connect(this, [this] {
    _baixar_kit_dado();
    _atualizar_visual_equip();
  });
}

// The class is stored before the kit is put on, because the redraw triggered by the kit reads
// estado->vocacao. An unknown id leaves _voc_idx alone and matches no kit, yet it is still stored
// and shown as its own label.
void VeskMain::_definir_vocacao(const std::string& voc) {
  const auto it = std::find(BonecoVesk::VOCATIONS.begin(), BonecoVesk::VOCATIONS.end(), voc);
  if (it != BonecoVesk::VOCATIONS.end()) _voc_idx = int(it - BonecoVesk::VOCATIONS.begin());
  estado->vocacao = voc;
  _vestir_kit(voc);
  // An empty signature matches nothing, so the next call applies the visuals even if class and
  // equipment are the same as before.
  _equip_assinatura.clear();
  _atualizar_visual_equip();
  if (sfx) sfx->play("coin", 1.1f, -5.0f);
  std::string rotulo = voc;
  for (const auto& [id, nome] : BonecoVesk::VOCATION_LABELS)
    if (id == voc) rotulo = nome;
  _toast("Classe/Set: " + rotulo);
  _refresh_hud_text();
}

void VeskMain::_cycle_vocation() {
  // The remainder wraps the index from the last class back to the first.
  _voc_idx = (_voc_idx + 1) % int(BonecoVesk::VOCATIONS.size());
  if (vizinhos.outfit_no_modelo && vizinhos.outfit_no_modelo() && vizinhos.usar_modelo_da_vocacao)
    vizinhos.usar_modelo_da_vocacao();
  _definir_vocacao(std::string(BonecoVesk::VOCATIONS[size_t(_voc_idx)]));
}

// Puts on the new kit, then takes back what the previous one gave. kit_dado records the gifts by
// item id, so changing class again and again does not pile up free items, while pieces the hero
// already owned are used and not booked as gifts.
void VeskMain::_vestir_kit(const std::string& voc) {
  const auto kit = std::find_if(KITS_VOCACAO.begin(), KITS_VOCACAO.end(), [&](const KitVocacao& k) { return k.voc == voc; });
  if (kit == KITS_VOCACAO.end()) return;
  std::map<int, int> dados;
  for (const PecaKit& p : kit->pecas) {
    const std::string slot(p.slot);
    if (p.item == 0) {
      estado->desequipar(slot);
      continue;
    }
    if (estado->equip[slot] == p.item) continue;
    if (estado->contar(p.item) == 0) {
      // A stackable piece comes as 50 units. adicionar returns what did not fit: if 10 of 50 are
      // refused, 40 are booked as given.
      const int n = estado->def_item(p.item).get_bool("stackable") ? 50 : 1;
      dados[p.item] += n - estado->adicionar(p.item, n);
    }
    estado->equipar(p.item);
  }
  // Only what is left of the last kit's gifts comes back; what cannot come back yet is kept.
  std::map<int, int> restantes;
  const std::map<int, int> antigos = estado->kit_dado;  // each removal lowers the live table
  for (const auto& [id, n] : antigos) {
    // At most the amount counted in the backpack is taken. A gift still being worn has nothing
    // there to remove, so it stays in the table for a later change.
    const int volta = int(std::min<int64_t>(n, estado->contar(id)));
    if (volta > 0) estado->remover(id, volta);
    if (n - volta > 0) restantes[id] = n - volta;
  }
  // The new gifts are added after the old ones were collected; merging them earlier would take the
  // new kit away again.
  for (const auto& [id, n] : dados) restantes[id] += n;
  estado->kit_dado = std::move(restantes);
}

// Caps the gifts at what the hero still holds, in the backpack and equipped. With 50 booked, 20 in
// the backpack and 15 in the ammo slot, the entry drops to 35, so used or sold units are not
// claimed later from items the hero obtained alone.
void VeskMain::_baixar_kit_dado() {
  for (auto it = estado->kit_dado.begin(); it != estado->kit_dado.end();) {
    int tem = int(std::min<int64_t>(estado->contar(it->first), EstadoJogador::VALOR_MAX));
    for (const auto& [slot, item] : estado->equip)
      if (item == it->first) tem += slot == "ammo" ? estado->municao_n : 1;
    it->second = std::min(it->second, tem);
    // erase returns the next valid iterator, so entries can be dropped during the walk.
    it = it->second <= 0 ? estado->kit_dado.erase(it) : std::next(it);
  }
}

// The signature joins the class and the item of each slot, for example "knight|head=2480". The
// change signal also fires for hp or mana, and an equal signature skips rebuilding the figure for
// those. visuais_equip counts the times the signature differed.
void VeskMain::_atualizar_visual_equip() {
  std::string assinatura = estado->vocacao;
  for (const std::string_view slot : EstadoJogador::SLOTS)
    assinatura += eng::format("|%s=%d", std::string(slot).c_str(), estado->equip[std::string(slot)]);
  if (assinatura == _equip_assinatura) return;
  _equip_assinatura = assinatura;
  ++visuais_equip;
  if (!player_node) return;
  player_node->apply_vocation(estado->vocacao);
  eng::Dict pecas;
  for (const std::string_view slot : EstadoJogador::SLOTS)
    if (const int item = estado->equip[std::string(slot)]) pecas.set(slot, estado->def_item(item));
  player_node->apply_equipamento(pecas);
}

// --- Digging and fishing ---

bool VeskMain::_cabe_achado(std::initializer_list<int> ids, int n) {
  const bool vaga = estado->vagas() > 0;
  for (int id : ids) {
    bool lugar = vaga;
    for (const eng::Dict& e : estado->todas_entradas())
      lugar = lugar || (e.get_int("id") == id && e.get_int("n") < estado->max_pilha(id));
    if (!lugar) return false;
  }
  return estado->cabe_peso(*ids.begin(), n) >= n;
}

void VeskMain::_cavar(const std::string& ferramenta) {
  const bool pa = ferramenta == "pa";
  if (pa && vizinhos.pilha_perto) {
    // A z of -99 means no pile nearby. A pile takes precedence: the dig ends here, without the
    // ground test or the roll for a find.
    if (const eng::Vec3i pilha = vizinhos.pilha_perto(player_grid); pilha.z != -99) {
      if (vizinhos.cavar_pilha) _toast(vizinhos.cavar_pilha(pilha));
      return;
    }
  }
  const eng::Vec3i g = player_grid;
  if (!pa) {
    bool rocha = false;
    // The pickaxe accepts rock in scenery or ground on any of the nine tiles around the hero,
    // while the shovel looks at the hero's own tile alone.
    for (int dx = -1; dx <= 1 && !rocha; ++dx)
      for (int dy = -1; dy <= 1 && !rocha; ++dy)
        rocha = mapa->scenery_material(g.x + dx, g.y + dy, g.z) == "rock" ||
                mapa->ground_material(g.x + dx, g.y + dy, g.z) == "rock";
    if (!rocha) return _toast("Nao ha rocha ao lado para quebrar.");
  } else {
    const std::string chao = mapa->ground_material(g.x, g.y, g.z);
    if (chao != "dirt" && chao != "grass" && chao != "sand" && chao != "cave")
      return _toast("Aqui o chao e duro demais para a pa.");
  }
  // A find is only rolled when the backpack could take the largest one.
  if (!(pa ? _cabe_achado({PEDRAS, 2677, 2328}, 3) : _cabe_achado({FERRO}, 1))) return _toast(MOCHILA_CHEIA);
  if (player_node) player_node->trigger_attack();
  if (fx && player_node)
    fx->estouro(player_node->global_position() + eng::Vec3(0.0f, 0.2f, 0.4f), {0, 1, 0}, TERRA, 12, 1.6f, 0.5f, 0.05f);
  if (sfx) sfx->play("crate", 1.3f, -6.0f);
  eng::Pcg32& rng = bots->rng;
  if (!pa) {
    if (rng.randf() >= CHANCE_MINERIO) return _toast("Nada por aqui.");
    estado->adicionar(FERRO, 1);
    return _toast("Voce encontrou Iron Ore!");
  }
  if (rng.randf() >= CHANCE_PA) return _toast("Nada por aqui.");
  // Reached with a 0.3 chance. Half of those finds are stones, 0.15 overall, in a lot of one to
  // three; the other two ids have 0.075 each and come singly.
  const int achado = ACHADOS_PA[rng.bounded(4)];
  estado->adicionar(achado, achado == PEDRAS ? int(rng.randi_range(1, 3)) : 1);
  _toast(eng::format("Voce encontrou %s.", estado->nome_item(achado).c_str()));
}

void VeskMain::_pescar() {
  // A value of zero or more means a cast is in progress, so a second use does nothing until it
  // ends.
  if (_pesca_t >= 0.0) return;
  const eng::Vec3i g = player_grid;
  eng::Vec3i agua{0, 0, -99};
  // The square grows from radius 1 to 4, so the closest water wins: with water at (1, 2) and (-3,
  // 0) from the hero, radius 2 already finds the first.
  for (int r = 1; r <= AGUA_RAIO && agua.z == -99; ++r)
    for (int dx = -r; dx <= r && agua.z == -99; ++dx)
      for (int dy = -r; dy <= r && agua.z == -99; ++dy)
        if (mapa->ground_material(g.x + dx, g.y + dy, g.z) == "water") agua = {g.x + dx, g.y + dy, g.z};
  if (agua.z == -99) return _toast("Nao ha agua por perto para pescar.");
  if (!_cabe_achado({PEIXE}, 1)) return _toast(MOCHILA_CHEIA);
  if (_heroi_fig) _heroi_fig->face_dir(float(agua.x - g.x), float(agua.y - g.y));
  if (player_node) player_node->trigger_attack();
  const eng::Vec3 na_agua = MapaVesk::grid_to_world(agua.x, agua.y, agua.z);
  if (fx) fx->estouro(na_agua - eng::Vec3(0.0f, 0.1f, 0.0f), {0, 1, 0}, AGUA, 14, 2.0f, 0.6f, 0.05f);
  if (sfx) sfx->play("ploc", 0.7f, -4.0f);
  _pesca_t = 0.0;
  _pesca_agua = agua;
  // The death count is kept so that a hero who dies and is reborn between two ticks still loses
  // the cast.
  _pesca_mortes = estado->mortes;
}

void VeskMain::_tick_pesca(double delta) {
  if (_pesca_t < 0.0) return;
  // A cast outlives neither the hero's death nor a floor change.
  if (_morto || estado->mortes != _pesca_mortes || player_grid.z != _pesca_agua.z) {
    _pesca_t = -1.0;
    return;
  }
  _pesca_t += delta;
  if (_pesca_t < PESCA_S) return;
  // The cast is closed before the roll, so each way out below leaves the hero free to cast again.
  _pesca_t = -1.0;
  if (bots->rng.randf() >= CHANCE_PEIXE) return _toast("O peixe escapou...");
  // Room is tested again because the backpack may have filled during the wait. Weight comes first,
  // so adicionar is not called for a fish too heavy to carry.
  if (estado->cabe_peso(PEIXE, 1) < 1 || estado->adicionar(PEIXE, 1) > 0) return _toast(MOCHILA_CHEIA);
  const eng::Vec3 na_agua = MapaVesk::grid_to_world(_pesca_agua.x, _pesca_agua.y, _pesca_agua.z);
  if (fx) fx->estouro(na_agua, {0, 1, 0}, AGUA, 10, 2.4f, 0.5f, 0.05f);
  _toast("Voce pescou um peixe!");
  if (sfx) sfx->play("chime", -1.0f, -5.0f);
}
