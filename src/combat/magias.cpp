/*
 * Turns the hero's spells, runes and shortcut slots into effects on the hero, the target or the
 * creatures standing on an area. Refusals travel back as text for the player, while an empty
 * string means there is nothing to say. Spells and runes share _efeito, and their callers take
 * mana or the rune and start cooldowns only once it returns empty. Slots have no stored contents:
 * atalhos() derives them from the player's state at every use. setup has to run before the rules
 * are asked anything, because they read the collaborators in c.
 */
#include "src/combat/magias.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/audio/sfx.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/combate_fx.h"
#include "src/world/classes.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

const eng::Color VERDE_CURA{0.4f, 1.0f, 0.45f};
const eng::Color OURO_TEXTO{1.0f, 0.85f, 0.3f};
const char* const SEM_ALVO = "Marque um alvo primeiro (clique no monstro).";
const char* const LONGE = "O alvo esta longe demais.";


bool lista_tem(const eng::Array& a, const std::string& s) {
  for (const eng::Variant& v : a)
    if (v.to_string() == s) return true;
  return false;
}

}  // namespace

Magias::Magias() {
  set_name("Magias");
  set_process(true);
}

void Magias::setup(Colaboradores p_c, const std::string& livro) {
  c = std::move(p_c);
  set_name("Magias");
  if (const auto lido = eng::json::read_object_file(livro)) {
    const eng::Dict& d = *lido;
    defs = d.get_dict("magias");
    runas = d.get_dict("runas");
    elementos = d.get_dict("elementos");
  } else {
    // The game goes on without spells, but a damaged book is never dropped without a word.
    eng::print_error("[Magias] Falha ao ler " + livro);
  }
  // Book order decides the order of ensinaveis() and of the spells that atalhos() adds after the
  // vocation's own.
  ordem = defs.keys();
  // Without a UI node there is no bar, yet spells still work and _process still counts the
  // cooldowns down.
  if (c.ui) _construir_barra();
}

// An empty "vocacoes" list opens the spell to every vocation. Whether the id is in the book is for
// the callers to check.
bool Magias::serve_para(const std::string& id, const std::string& voc) const {
  const eng::Array vocs = defs.get_dict(id).get_array("vocacoes");
  return vocs.size() == 0 || lista_tem(vocs, voc);
}

bool Magias::sabe(const std::string& id) const {
  return std::find(c.estado->magias.begin(), c.estado->magias.end(), id) != c.estado->magias.end();
}

std::vector<std::string> Magias::ensinaveis() const {
  std::vector<std::string> r;
  for (const std::string& id : ordem)
    if (serve_para(id, c.estado->vocacao) && !sabe(id)) r.push_back(id);
  return r;
}

bool Magias::npc_ensina(int tipo) const { return c.mapa->get_creature_def(tipo).get_bool("teaches_spells"); }

// Every refusal comes before the payment, so a failed lesson costs nothing. The signal goes out
// last, when the gold is paid and the spell is already in the list.
std::string Magias::aprender(const std::string& id) {
  if (!defs.has(id)) return "Nao conheco essa magia.";
  const eng::Dict m = defs.get_dict(id);
  const std::string nome = m.get_string("nome");
  if (sabe(id)) return eng::format("Voce ja sabe %s.", nome.c_str());
  if (!serve_para(id, c.estado->vocacao)) return eng::format("%s nao e para a sua vocacao.", nome.c_str());
  const int level = int(m.get_int("level", 1));
  if (c.estado->level < level) return eng::format("Voce precisa do level %d para aprender %s.", level, nome.c_str());
  const int preco = int(m.get_int("preco", 0));
  if (c.estado->ouro() < preco) return eng::format("Voce precisa de %d GP.", preco);
  c.estado->pagar_ouro(preco);
  c.estado->magias.push_back(id);
  c.estado->mudou.emit();
  return "";
}

// The order fixes the slot numbers: the vocation's own spells, other known spells in book order,
// potions, then runes. The cut drops from the end: 5 spells, 3 potions and 3 runes make 11
// entries, so the last two runes get no slot. Using up the last potion of a kind moves the later
// entries one slot forward.
std::vector<Atalho> Magias::atalhos() const {
  const std::string& voc = c.estado->vocacao;
  std::vector<std::string> seq = Classes::valida(voc) ? Classes::dados(voc).magias : std::vector<std::string>{};
  for (const std::string& id : ordem)
    if (std::find(seq.begin(), seq.end(), id) == seq.end()) seq.push_back(id);
  std::vector<Atalho> r;
  for (const std::string& id : seq)
    if (defs.has(id) && sabe(id) && serve_para(id, voc)) r.push_back({Atalho::Tipo::magia, id, 0});
  for (int p : POCOES_BARRA)
    if (c.estado->contar(p) > 0) r.push_back({Atalho::Tipo::item, "", p});
  for (int p : RUNAS_BARRA)
    if (c.estado->contar(p) > 0) r.push_back({Atalho::Tipo::runa, "", p});
  if (r.size() > size_t(SLOTS)) r.resize(SLOTS);
  return r;
}

// An unfilled slot answers with an empty string, as does an item, whose outcome is left to
// usar_item_cb.
std::string Magias::usar_atalho(int slot) {
  const std::vector<Atalho> lista = atalhos();
  if (slot < 0 || slot >= int(lista.size())) return "";
  const Atalho& a = lista[size_t(slot)];
  switch (a.tipo) {
    case Atalho::Tipo::magia: return lancar(a.id);
    case Atalho::Tipo::item:
      if (usar_item_cb) usar_item_cb(a.item);
      return "";
    case Atalho::Tipo::runa: return usar_runa(a.item);
  }
  return "";
}

// The longer wait wins: 0.3 s left on the spell and 0.8 s on the global cooldown give 0.8. A spell
// not cast yet has no entry and counts as 0.
double Magias::recarga(const std::string& id) const {
  const auto it = _cd.find(id);
  return std::max(it == _cd.end() ? 0.0 : it->second, _gcd);
}

std::string Magias::lancar(const std::string& id) {
  if (!defs.has(id) || !sabe(id)) return "Voce nao sabe essa magia.";
  const eng::Dict m = defs.get_dict(id);
  const std::string nome = m.get_string("nome");
  if (!serve_para(id, c.estado->vocacao)) return eng::format("Sua vocacao nao usa %s.", nome.c_str());
  if (const double r = recarga(id); r > 0.0) return eng::format("Aguarde %.1f s.", r);
  const int custo = int(m.get_int("mana", 0));
  if (c.estado->mana < custo) return "Mana insuficiente.";
  // Last check and effect in one: a refusal here leaves mana and both cooldowns untouched.
  if (std::string recusa = _efeito(m); !recusa.empty()) return recusa;
  c.estado->gastar_mana(custo);
  _cd[id] = m.get_float("recarga", 1.0);
  _gcd = RECARGA_GLOBAL;
  ++lancadas;
  if (falar) falar(nome, 1.2f);
  // Asked after _efeito, which may have called animar_ataque for an area spell; a figure already
  // attacking keeps that animation.
  if (animar_conjurar && c.heroi && !c.heroi->atacando()) animar_conjurar();
  return "";
}

// Runes need magic level instead of mana and vocation, and wait only for the global cooldown,
// which they share with spells.
std::string Magias::usar_runa(int item) {
  if (c.estado->contar(item) < 1) return "";
  const std::string id = c.estado->def_item(item).get_string("runa");
  if (id.empty() || !runas.has(id)) return "Isso nao e uma runa.";
  const eng::Dict r = runas.get_dict(id);
  const int ml = int(r.get_int("ml", 0));
  if (c.estado->magic_level < ml)
    return eng::format("Voce precisa de magic level %d para usar %s.", ml, r.get_string("nome").c_str());
  if (_gcd > 0.0) return eng::format("Aguarde %.1f s.", _gcd);
  if (std::string recusa = _efeito(r); !recusa.empty()) return recusa;
  c.estado->remover(item, 1);
  _gcd = RECARGA_GLOBAL;
  ++lancadas;
  return "";
}

// Snaps the yaw to a multiple of 45 degrees, then rounds sine and cosine to grid steps. A yaw of
// 0.5 is 0.64 of a step, becomes 45 degrees, and 0.707 rounds to 1 on both axes: {1, 1}. A yaw of
// 0.3 snaps to 0 and gives {0, 1}. The result is never {0, 0}.
eng::Vec2i Magias::direcao_grade(float yaw) {
  const double a = std::round(double(yaw) / (M_PI / 4.0)) * (M_PI / 4.0);
  return {int(std::lround(std::sin(a))), int(std::lround(std::cos(a)))};
}

// Physical records grow with level and weapon skill, the others with level and magic level. Level
// 20 with magic level 10 gives 1 + 0.6 + 1.2 = 2.8.
double Magias::_poder(const eng::Dict& rec) const {
  const EstadoJogador& e = *c.estado;
  if (rec.get_bool("fisico")) return 1.0 + 0.05 * e.level + 0.02 * e.skill(e.skill_da_arma());
  return 1.0 + 0.03 * e.level + 0.12 * e.magic_level;
}

// Rounds twice, after the power and again after the multiplier: a roll of 10 at power 2.8 is 28,
// and a multiplier of 1.15 makes it 32. A range with fewer than two numbers gives 0 and draws
// nothing from the shared generator.
int Magias::_rolar(const eng::Dict& rec, const std::string& chave, double mult) const {
  const eng::Array faixa = rec.get_array(chave);
  if (faixa.size() < 2) return 0;
  const int64_t n = c.rng->randi_range(faixa[0].to_int(), faixa[1].to_int());
  return int(std::lround(double(std::lround(double(n) * _poder(rec))) * mult));
}

eng::Color Magias::_cor(const eng::Dict& rec) const {
  const eng::Dict el = elementos.get_dict(rec.get_string("elemento"));
  return eng::Color::from_hex(el.get_string("cor", "#ffffff"), eng::Color(1, 1, 1));
}

// Besides checking, it turns the hero towards a target that passes. The target must be on the
// hero's floor, and a distance equal to "alcance" still reaches: with 5, a target at 5 is accepted
// and one at 6 refused.
std::string Magias::_alvo_em_alcance(const eng::Dict& rec) const {
  if (!c.alvo || !c.alvo->tem_alvo()) return SEM_ALVO;
  const eng::Vec3i h = c.heroi_grid(), t = c.bots->world_mobs[size_t(c.alvo->alvo_idx)].grid;
  if (t.z != h.z || distancia_grade(t, h) > rec.get_int("alcance", 5)) return LONGE;
  if (c.heroi) c.heroi->face_dir(float(t.x - h.x), float(t.y - h.y));
  return "";
}

// A new kind must return its refusal before it changes anything, since callers charge nothing for
// a refused effect. An area that hits nobody still counts as a success and is paid for.
std::string Magias::_efeito(const eng::Dict& rec) {
  const std::string tipo = rec.get_string("tipo");
  const eng::Color cor = _cor(rec);
  const eng::Dict el = elementos.get_dict(rec.get_string("elemento"));
  const eng::Vec3i h = c.heroi_grid();
  if (tipo == "cura") {
    const int cura = _rolar(rec, "cura", Classes::mult_cura(c.estado->vocacao));
    c.estado->curar(cura);
    if (c.heroi) c.heroi->texto_flutuante(eng::format("+%d", cura), VERDE_CURA);
    if (c.fx && c.heroi)
      c.fx->estouro(c.heroi->posicao() + eng::Vec3(0, 0.4f, 0), {0, 1, 0}, cor, 16, 2.2f, 0.8f, 0.06f, true);
  } else if (tipo == "alvo" || tipo == "lento" || tipo == "area_alvo") {
    if (std::string r = _alvo_em_alcance(rec); !r.empty()) return r;
    const int idx = c.alvo->alvo_idx;
    Criatura& mob = c.bots->world_mobs[size_t(idx)];
    if (tipo == "alvo") {
      const Classes::Ataque a = Classes::mult_ataque(c.estado->vocacao, distancia_grade(mob.grid, h), idx, false);
      if (!a.texto.empty() && c.heroi) c.heroi->texto_flutuante(a.texto, OURO_TEXTO);
      c.bots->damage_mob(idx, _rolar(rec, "dano", a.mult), c.heroi, c.matou, el.get_string("projetil"), "hit", "magic");
    } else if (tipo == "lento") {
      // Set, not added: casting again restarts the slowdown instead of stacking it.
      mob.lento_t = rec.get_float("duracao", 6.0);
      if (c.fx) c.fx->golpe(c.heroi, mob.node, "block", 0, el.get_string("projetil"));
      if (mob.node) mob.node->texto_flutuante("Lento", cor);
    } else {
      const eng::Vec2i o{mob.grid.x, mob.grid.y};
      std::vector<eng::Vec2i> ts = _tiles(rec, o, {sinal(mob.grid.x - h.x), sinal(mob.grid.y - h.y)}, mob.grid.z);
      // The target's own tile counts even if the shape leaves it out. A duplicate does no harm,
      // because _dano_area goes through creatures, not tiles.
      ts.push_back(o);
      _dano_area(rec, ts, mob.grid.z);
    }
  } else if (tipo == "area") {
    const eng::Vec2i dir = direcao_heroi ? direcao_heroi() : eng::Vec2i{0, 1};
    _dano_area(rec, _tiles(rec, {h.x, h.y}, dir, h.z), h.z);
    if (animar_ataque) animar_ataque();
  } else if (tipo == "conjurar") {
    const int item = int(rec.get_int("item", 0));
    // With no free place the item is still accepted if the hero already holds some of it.
    if (c.estado->vagas() == 0 && c.estado->contar(item) == 0) return "Sua mochila esta cheia.";
    c.estado->adicionar(item, 1);
    if (c.fx && c.heroi)
      c.fx->estouro(c.heroi->posicao() + eng::Vec3(0, 1.0f, 0), {0, 1, 0}, cor, 10, 1.4f, 0.6f, 0.05f, true);
  } else {
    return "Magia desconhecida.";
  }
  if (c.sfx && el.has("som")) c.sfx->play(el.get_string("som"), -1.0f, -4.0f);
  return "";
}

// Without a shape function there are no tiles: an "area" spell then hits nothing, and "area_alvo"
// only the target's tile.
std::vector<eng::Vec2i> Magias::_tiles(const eng::Dict& rec, eng::Vec2i o, eng::Vec2i dir, int gz) const {
  if (!tiles_area) return {};
  return tiles_area(rec.get_string("forma", "circle"), int(rec.get_int("tamanho", 1)), o, dir, gz);
}

// Each living creature on the tiles and floor gets its own roll and at most one blow, without the
// vocation multiplier used for single targets. NPCs are passed over.
void Magias::_dano_area(const eng::Dict& rec, const std::vector<eng::Vec2i>& ts, int gz) {
  if (aviso_area) aviso_area(ts, gz, _cor(rec));
  const std::string tipo = rec.get_bool("fisico") ? "melee" : "magic";
  // The size is read again on each pass and m is not used after damage_mob, so no reference is
  // held across a blow that carries the kill callback.
  for (size_t i = 0; i < c.bots->world_mobs.size(); ++i) {
    const Criatura& m = c.bots->world_mobs[i];
    if (m.dead || m.is_npc || m.grid.z != gz) continue;
    if (std::find(ts.begin(), ts.end(), eng::Vec2i{m.grid.x, m.grid.y}) == ts.end()) continue;
    c.bots->damage_mob(int(i), _rolar(rec, "dano"), c.heroi, c.matou, "", "hit", tipo);
  }
}
