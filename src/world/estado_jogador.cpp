/*
 * Keeps the hero's numbers and derives the rest from them on demand: attack, defence, armour,
 * weight and ammunition family are read from the equipped ids through the item table, with nothing
 * cached. Methods that change the hero update the fields first and then emit mudou, so listeners
 * see the new state. The item table is held by pointer and must outlive the hero. Experience,
 * skill tries and spent mana go through somar, and the raising loops compare them with the cost
 * functions.
 */
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/args.h"

namespace {

// Large gains and trainings stop at the ceiling instead of wrapping around.
int64_t somar(int64_t a, int64_t b) {
  int64_t r;
  // A sum can only overflow when both terms have the same sign, so the sign of b tells which limit
  // was passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max()
                                                     : std::numeric_limits<int64_t>::min();
  return r;
}

// Whole part of a non-negative real, kept at least 1 so no raising loop can spin on a zero cost.
int64_t custo(double v) {
  // Written as a negation so that NaN also ends here.
  if (!(v >= 1.0)) return 1;
  // Converting a double beyond the int64_t range is undefined, hence the cap before the cast.
  if (v >= 9.0e18) return int64_t(9.0e18);
  return int64_t(std::floor(v));
}

struct Ganho {
  int hp, mana;
};

Ganho ganho_por_level(std::string_view voc) {
  if (voc == "novato") return {5, 5};
  if (voc == "knight") return {15, 5};
  if (voc == "paladin") return {10, 15};
  if (voc == "druid" || voc == "sorcerer") return {5, 30};
  return {15, 30};
}

}  // namespace

const EstadoJogador::TabelaItens& EstadoJogador::_sem_itens() {
  static const TabelaItens vazia;
  return vazia;
}

EstadoJogador::EstadoJogador(const TabelaItens& itens, Toast toast)
    : rng(eng::global_rng().next_u32()), _itens(&itens), _toast(std::move(toast)) {
  // treinar ignores a skill that has no entry, so all of them must exist from the start.
  for (auto s : SKILLS) skills[std::string(s)] = Skill{};
  for (auto sl : SLOTS) equip[std::string(sl)] = 0;
}

bool EstadoJogador::_eh_slot(std::string_view sl) {
  return std::find(SLOTS.begin(), SLOTS.end(), sl) != SLOTS.end();
}

int EstadoJogador::_slot(std::string_view sl) const {
  auto it = equip.find(std::string(sl));
  return it == equip.end() ? 0 : it->second;
}

eng::Dict EstadoJogador::def_item(int id) const {
  auto it = _itens->find(id);
  // An unknown id gives an empty record, not an error.
  return it == _itens->end() ? eng::Dict() : it->second;
}

std::string EstadoJogador::nome_item(int id) const {
  const eng::Variant* nome = def_item(id).find("name");
  if (nome && nome->is_string()) return *nome->as_string();
  return "Item " + std::to_string(id);
}

// ------------------------------------------------------------------ experience and skills

int64_t EstadoJogador::xp_para_level(int lv) {
  if (lv <= 1) return 0;
  double l = lv;
  // This is the total from the start, not the step from the level before: level 2 needs 50 x 6 / 3
  // = 100, level 3 needs 200.
  double v = std::round(50.0 * (l * l * l - 6.0 * l * l + 17.0 * l - 12.0) / 3.0);
  return v >= 9.0e18 ? int64_t(9.0e18) : int64_t(v);
}

int EstadoJogador::ganhar_xp(int64_t qtd) {
  // A negative gain counts as 0, so xp never falls here.
  xp = somar(xp, std::max<int64_t>(0, qtd));
  int subiu = 0;
  // One large gain may pass several levels, each with its own growth, refill and signal.
  while (level < LEVEL_MAX && xp >= xp_para_level(level + 1)) {
    Ganho g = ganho_por_level(vocacao);
    ++level;
    // The loader's ceiling, so the hero comes back from a save as he went in.
    max_hp = int(std::min<int64_t>(VALOR_MAX, int64_t(max_hp) + g.hp));
    max_mana = int(std::min<int64_t>(VALOR_MAX, int64_t(max_mana) + g.mana));
    hp = max_hp;
    mana = max_mana;
    ++subiu;
    subiu_level.emit(level);
  }
  mudou.emit();
  return subiu;
}

double EstadoJogador::progresso_level() const {
  double base = double(xp_para_level(level));
  // Kept at 1 or more so the division is never by zero. At level 2 with 150 xp the result is (150
  // - 100) / 100 = 0.5.
  double passo = std::max(1.0, double(xp_para_level(level + 1)) - base);
  return std::clamp((double(xp) - base) / passo, 0.0, 1.0);
}

int64_t EstadoJogador::tries_para(int skill_lvl, std::string_view skill) {
  double base = skill == "shielding" ? 100.0 : 50.0;
  // Skill 10 needs 50 tries (100 for shielding), and skill 12 needs 60.5, cut to 60.
  return custo(base * std::pow(1.1, skill_lvl - 10));
}

int EstadoJogador::skill(std::string_view s) const {
  auto it = skills.find(std::string(s));
  return it == skills.end() ? 10 : it->second.lvl;
}

void EstadoJogador::treinar(std::string_view s, int qtd) {
  auto it = skills.find(std::string(s));
  if (it == skills.end()) return;
  Skill& sk = it->second;
  sk.tries = somar(sk.tries, qtd);
  while (sk.lvl < SKILL_MAX && sk.tries >= tries_para(sk.lvl, s)) {
    // Tries count from the current level, so the surplus carries over: 120 tries at skill 10 pay
    // 50 and 55, leaving 15 at skill 12.
    sk.tries -= tries_para(sk.lvl, s);
    ++sk.lvl;
    subiu_skill.emit(it->first, sk.lvl);
  }
  mudou.emit();
}

int64_t EstadoJogador::mana_para_ml(int ml) const {
  double f = (vocacao == "druid" || vocacao == "sorcerer") ? 1.1 : 1.4;
  return custo(200.0 * std::pow(f, ml));
}

bool EstadoJogador::gastar_mana(int qtd) {
  // Too little mana changes nothing and emits nothing.
  if (mana < qtd) return false;
  mana -= qtd;
  // Mana spent is also the training for magic level: the first costs 200, the second 220 for druid
  // and sorcerer.
  ml_gasto = somar(ml_gasto, qtd);
  while (magic_level < MAGIC_LEVEL_MAX && ml_gasto >= mana_para_ml(magic_level)) {
    ml_gasto -= mana_para_ml(magic_level);
    ++magic_level;
    subiu_skill.emit("magic", magic_level);
  }
  mudou.emit();
  return true;
}

// ------------------------------------------------------------------ combat numbers

std::string EstadoJogador::skill_da_arma() const {
  int arma = _slot("right_hand");
  if (arma == 0) return "fist";
  eng::Dict def = def_item(arma);
  // Range is tested before the name, so a ranged weapon uses distance whatever it is called.
  if (def.get_int("range") > 0) return "distance";
  std::string nome = eng::to_lower(def.get_string("name"));
  auto tem = [&](std::initializer_list<const char*> partes) {
    return std::any_of(partes.begin(), partes.end(),
                       [&](const char* p) { return nome.find(p) != std::string::npos; });
  };
  if (tem({"club", "mace", "staff", "hammer"})) return "club";
  if (tem({"axe", "hatchet"})) return "axe";
  // Also the result for a name that holds none of the words above.
  return "sword";
}

int EstadoJogador::ataque() const {
  int arma = _slot("right_hand");
  return arma == 0 ? 4 : int(def_item(arma).get_int("attack"));
}

int EstadoJogador::defesa() const {
  int d = 0;
  // A negative defense on the right-hand item counts as 0 instead of lowering the shield's.
  if (int dir = _slot("right_hand")) d += std::max<int>(0, int(def_item(dir).get_int("defense")));
  if (int esq = _slot("left_hand")) d += int(def_item(esq).get_int("defense"));
  return d;
}

int EstadoJogador::armadura() const {
  int a = 0;
  // The hands are left out because defesa already counts them.
  for (const char* sl : {"head", "armor", "legs", "feet", "amulet", "ring"})
    if (int id = _slot(sl)) a += int(def_item(id).get_int("defense"));
  return a;
}

int EstadoJogador::rolar_dano(double mult_postura) {
  int k = skill(skill_da_arma());
  // Bare hands at skill 10 and level 1 give 4 x 14 / 28 + 0.2 + 2 = 4.2, so the blow is rolled
  // from 1.47 to 4.2.
  double maximo = (ataque() * (k + 4) / 28.0 + level / 5.0 + 2.0) * mult_postura;
  double golpe = rng.randf_range(0.35 * maximo, maximo);
  return std::max(1, int(std::lround(golpe)));
}

EstadoJogador::Absorcao EstadoJogador::absorver(int dano, double mult_postura) {
  double d = defesa() * (skill("shielding") + 4) / 28.0;
  if (d > 0.0) {
    // With d = 14 and 6 damage the chance is 14 / (14 + 6 + 8) = 0.5. Harder hits are blocked less
    // often, and no defence goes past 0.55.
    double chance = std::clamp(d / (d + dano + 8.0), 0.0, 0.55);
    if (rng.randf() < chance) return {0, "block"};
  }
  int a = armadura();
  int64_t reducao = a > 0 ? rng.randi_range(a / 2, a) : 0;
  // Armour is taken off before the stance multiplier, so the multiplier scales only what got
  // through.
  int final_ = std::max(0, int(std::lround((dano - reducao) * mult_postura)));
  if (final_ > 0) return {final_, "hit"};
  // Damage wholly absorbed by armour is reported like a shield block.
  return {0, "block"};
}

bool EstadoJogador::receber_dano(int dano) {
  // Subtracted in 64 bits so an extreme value cannot wrap; the result is true whenever hp ends at
  // 0, even if it was 0 before.
  hp = int(std::max<int64_t>(0, int64_t(hp) - dano));
  mudou.emit();
  return hp == 0;
}

void EstadoJogador::curar(int qtd) {
  hp = int(std::min<int64_t>(max_hp, int64_t(hp) + qtd));
  mudou.emit();
}

// ------------------------------------------------------------------ weight

int EstadoJogador::capacidade() const {
  int ganho = vocacao == "knight" ? 25 : vocacao == "paladin" ? 20 : 10;
  return 550 + (level - 1) * ganho;
}

double EstadoJogador::_peso(int id) const {
  eng::Dict def = def_item(id);
  const eng::Variant* peso = def.find("weight");
  // A weight in the record wins, then 1 for stackables, then the slot's weight, then 15.
  if (peso && peso->is_number()) return peso->to_float();
  if (def.get_bool("stackable")) return 1.0;
  static const std::pair<const char*, double> POR_SLOT[] = {
      {"armor", 80}, {"left_hand", 55}, {"legs", 45}, {"right_hand", 35}, {"head", 30}, {"feet", 10}};
  std::string slot = def.get_string("equip_slot");
  for (const auto& [sl, oz] : POR_SLOT)
    if (slot == sl) return oz;
  return 15.0;
}

double EstadoJogador::peso_lista(const eng::Array& lista) const {
  double total = 0.0;
  for (const eng::Variant& v : lista) {
    eng::Dict e = v.to_dict();
    total += _peso(int(e.get_int("id"))) * double(e.get_int("n"));
    // Contents are added once, on top of the container's own weight and without multiplying by its
    // n.
    if (const eng::Variant* itens = e.find("itens")) total += peso_lista(itens->to_array());
  }
  return total;
}

double EstadoJogador::peso_total() const {
  double total = peso_lista(mochila);
  for (const auto& [sl, id] : equip) {
    if (id == 0) continue;
    double n = sl == "ammo" ? std::max(1, municao_n) : 1;
    total += _peso(id) * n;
  }
  return total;
}

bool EstadoJogador::sobrecarregado() const { return peso_total() > capacidade(); }

int EstadoJogador::cabe_peso(int id, int n) const {
  double u = _peso(id);
  // Weightless items always fit, and the division below needs a positive weight.
  if (u <= 0.0) return n;
  // The small term keeps an exact fit from being floored one too low by rounding error. With 100
  // free and 35 per item, 2 fit.
  double cabem = std::floor((capacidade() - peso_total()) / u + 0.0001);
  return int(std::clamp(cabem, 0.0, double(std::max(0, n))));
}

// ------------------------------------------------------------------ ammunition

std::string EstadoJogador::municao_exigida() const {
  int arma = _slot("right_hand");
  if (arma == 0) return "";
  // The weapon names a sample item, and that item's family decides, so other ammunition of the
  // same family also serves.
  int amostra = int(def_item(arma).get_int("ammo"));
  if (amostra == 0) return "";
  return def_item(amostra).get_string("municao");
}

bool EstadoJogador::gastar_municao() {
  std::string familia = municao_exigida();
  if (familia.empty()) return true;
  int usada = _slot("ammo");
  if (usada == 0 || municao_n <= 0 || def_item(usada).get_string("municao") != familia)
    return false;
  // The last shot also empties the slot, so the id and the count reach zero together.
  if (--municao_n == 0) equip["ammo"] = 0;
  mudou.emit();
  return true;
}

// ------------------------------------------------------------------ conditions

void EstadoJogador::aplicar_status(const std::string& nome, double duracao, int dano_tick,
                                   double intervalo, int total) {
  // Applying a condition again replaces it, with no stacking of time or damage; the first tick
  // comes after a full interval.
  Condicao nova{duracao, intervalo, dano_tick, intervalo, total};
  auto it = std::find_if(status.begin(), status.end(), [&](auto& p) { return p.first == nome; });
  if (it != status.end())
    it->second = nova;
  else
    status.emplace_back(nome, nova);
  mudou.emit();
}

bool EstadoJogador::tem_status(std::string_view nome) const {
  return std::any_of(status.begin(), status.end(), [&](auto& p) { return p.first == nome; });
}

// Returns the damage due by condition name and leaves hp alone, so the caller has to apply it.
std::vector<std::pair<std::string, int>> EstadoJogador::tick_status(double delta) {
  std::vector<std::pair<std::string, int>> pagos;
  // Listeners of mudou may add or remove conditions, so each name is looked up afresh.
  std::vector<std::string> nomes;
  for (auto& [nome, c] : status) nomes.push_back(nome);
  for (const std::string& nome : nomes) {
    auto acha = [&] {
      return std::find_if(status.begin(), status.end(), [&](auto& p) { return p.first == nome; });
    };
    auto it = acha();
    if (it == status.end()) continue;
    Condicao& c = it->second;
    double t0 = c.t, k0 = c.tick;
    c.t -= delta;
    c.tick -= delta;
    // The old timers tell whether the tick fell before the end: with 1 s left and the tick 2 s
    // away, a delta of 3 pays nothing. The tolerance admits a tick right at the end. One call pays
    // at most one tick per condition.
    if (c.dano > 0 && c.tick <= 0.0 && k0 <= t0 + 0.001) {
      c.tick = c.intervalo;
      int dano = c.dano;
      if (c.total > 0) {
        // Pays a tenth of what remains, rounded up, so damage fades: a total of 25 with dano 5
        // pays 3 and leaves 22.
        dano = std::clamp(int(std::ceil(c.total / 10.0)), 1, c.dano);
        c.total -= dano;
        if (c.total <= 0) c.t = 0.0;
      }
      pagos.emplace_back(nome, dano);
    }
    if (c.t <= 0.0) {
      // The reference c is invalid from here on, so nothing may use it after the erase.
      status.erase(it);
      mudou.emit();
    }
  }
  return pagos;
}

// ------------------------------------------------------------------ gold and offline credit

int64_t EstadoJogador::ouro() const { return contar(ids_itens::OURO) + contar(ids_itens::OURO_LOJA); }

void EstadoJogador::pagar_ouro(int64_t qtd) {
  // Takes from the OURO_LOJA pile first and the rest from OURO. The caller must know that ouro()
  // covers the amount, as no shortage is reported.
  const int64_t da_loja = std::min<int64_t>(qtd, contar(ids_itens::OURO_LOJA));
  if (da_loja > 0) remover(ids_itens::OURO_LOJA, int(da_loja));
  if (qtd > da_loja) remover(ids_itens::OURO, int(qtd - da_loja));
}

EstadoJogador::Offline EstadoJogador::progresso_offline(int64_t agora_unix) const {
  // A clock set back before the exit time earns nothing.
  if (!idle_ativo || saida_unix <= 0 || agora_unix <= saida_unix) return {};
  // Only whole minutes count, up to the cap: 150 s at level 10 give 2 minutes and 2 x (4 + 20) =
  // 48 for the second value.
  int64_t min = std::min<int64_t>(OFFLINE_MAX_MIN, (agora_unix - saida_unix) / 60);
  return {min, min * (4 + 2 * int64_t(level)), min};
}
