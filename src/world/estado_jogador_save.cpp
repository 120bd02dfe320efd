// The hero save: its JSON object, the tolerant loader, and the crash-safe writer and reader
// that the world save uses too.
#include <algorithm>

#include "engine/core/args.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/world/estado_jogador.h"

namespace {

constexpr const char* VOLTEI = "Save danificado, voltei para a copia anterior";
constexpr const char* GUARDADO = "Save danificado, guardado em %s";
constexpr const char* NAO_GUARDADO = "Save danificado, nao consegui guardar uma copia";

bool texto_inteiro(const std::string& s) {
  size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  if (i == s.size()) return false;
  return std::all_of(s.begin() + long(i), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numbers lose their fraction, whole-number texts count, anything else gives def.
int64_t numero(const eng::Variant* v, int64_t def) {
  if (!v) return def;
  if (v->is_number()) return v->to_int(def);
  const std::string* s = v->as_string();
  if (s && texto_inteiro(*s)) return eng::parse_int(*s).value_or(def);
  return def;
}

int inteiro(const eng::Variant* v, int64_t def, int64_t lo = -EstadoJogador::VALOR_MAX,
            int64_t hi = EstadoJogador::VALOR_MAX) {
  // Clamping happens in 64 bits before the cast, so a huge saved number ends at the limit instead
  // of wrapping: a level of 5000 becomes 1000. def goes through the same clamp.
  return int(std::clamp(numero(v, def), lo, hi));
}

eng::Vec3i posicao(const eng::Array& a) {
  return {inteiro(&a[0], 0), inteiro(&a[1], 0), inteiro(&a[2], -99)};
}

eng::Array lista_pos(const eng::Vec3i& p) { return eng::Array{p.x, p.y, p.z}; }

// Quest values are whole numbers, except texts that are not (the oracle keeps a class id).
eng::Variant valor_quest(const eng::Variant& v) {
  const std::string* s = v.as_string();
  // "7" becomes the number 7 and "knight" stays a text; a list or null becomes 0.
  if (s && !texto_inteiro(*s)) return v;
  return numero(&v, 0);
}

std::string parte_arquivo(const std::string& caminho) {
  size_t barra = caminho.find_last_of('/');
  return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

}  // namespace

// ------------------------------------------------------------------ save object

eng::Dict EstadoJogador::para_dict() const {
  eng::Dict sk;
  for (const auto& [nome, s] : skills) sk.set(nome, eng::Dict{{"lvl", s.lvl}, {"tries", s.tries}});
  eng::Dict eq;
  for (const auto& [sl, id] : equip) eq.set(sl, id);
  eng::Array mg;
  for (const std::string& m : magias) mg.push_back(m);
  eng::Array kit;
  // The keys of a JSON object are texts, so this map with number keys is written as a list of [id,
  // n] pairs, which de_dict reads back.
  for (const auto& [id, n] : kit_dado) kit.push_back(eng::Array{id, n});
  return eng::Dict{
      {"versao", 1},
      {"nick", nick},
      {"vocacao", vocacao},
      {"level", level},
      {"xp", xp},
      {"hp", hp},
      {"max_hp", max_hp},
      {"mana", mana},
      {"max_mana", max_mana},
      {"magic_level", magic_level},
      {"ml_gasto", ml_gasto},
      {"mortes", mortes},
      {"skills", sk},
      {"equip", eq},
      {"mochila", mochila.duplicate(true)},
      {"municao_n", municao_n},
      {"magias", mg},
      {"quests", quests.duplicate(true)},
      {"banco", banco},
      {"pos", lista_pos(pos)},
      {"idle_ativo", idle_ativo},
      {"idle_zona", lista_pos(idle_zona)},
      {"idle_raio", idle_raio},
      {"saida_unix", saida_unix},
      {"kit_dado", kit},
  };
}

eng::Dict EstadoJogador::_entrada_salva(const eng::Dict& salvo) const {
  eng::Dict e = entrada_nova(inteiro(salvo.find("id"), 0), inteiro(salvo.find("n"), 1, 1, PILHA_MAX));
  // The item table decides what is a container, not the save: saved contents of an item that has
  // no capacity are dropped, and a container saved without a list gets an empty one.
  if (!e.has("itens")) return e;
  eng::Array dentro = e.get_array("itens");
  const eng::Variant* itens = salvo.find("itens");
  if (itens && itens->is_array())
    for (const eng::Variant& v : *itens->as_array())
      if (v.is_dict()) dentro.push_back(_entrada_salva(*v.as_dict()));
  return e;
}

bool EstadoJogador::de_dict(const eng::Dict& d) {
  // Refused before any member is changed; carregar relies on this to try the backup after an empty
  // object.
  if (d.empty()) return false;
  const eng::Variant* v = d.find("nick");
  nick = v && v->is_string() ? *v->as_string() : "";
  v = d.find("vocacao");
  if (v && v->is_string()) vocacao = *v->as_string();

  level = inteiro(d.find("level"), level, 1, LEVEL_MAX);
  xp = std::max<int64_t>(0, numero(d.find("xp"), xp));
  max_hp = inteiro(d.find("max_hp"), max_hp, 1);
  // The maximum is read first because it is both the default and the ceiling here: with max_hp 200
  // a saved hp of 350 becomes 200, and 0 becomes 1, so the hero does not load dead.
  hp = inteiro(d.find("hp"), max_hp, 1, max_hp);
  max_mana = inteiro(d.find("max_mana"), max_mana, 0);
  mana = inteiro(d.find("mana"), max_mana, 0, max_mana);

  v = d.find("skills");
  if (v && v->is_dict()) {
    for (auto s : SKILLS) {
      const eng::Variant* salvo = v->as_dict()->find(s);
      if (!salvo) continue;
      eng::Dict obj = salvo->to_dict();
      Skill& sk = skills[std::string(s)];
      sk.lvl = inteiro(obj.find("lvl"), 10, 0, SKILL_MAX);
      sk.tries = std::max<int64_t>(0, numero(obj.find("tries"), 0));
    }
  }
  eng::Dict eq = d.get_dict("equip");
  // Each of the ten slots is written, so a slot missing from the save ends up empty rather than
  // keeping what was worn before.
  for (auto sl : SLOTS) equip[std::string(sl)] = inteiro(eq.find(sl), 0, 0);

  mochila.clear();
  v = d.find("mochila");
  if (v && v->is_array())
    for (const eng::Variant& e : *v->as_array())
      if (e.is_dict()) mochila.push_back(_entrada_salva(*e.as_dict()));

  v = d.find("idle_ativo");
  idle_ativo = v && v->is_bool() && v->to_bool();
  v = d.find("idle_zona");
  // A missing or non-list zone is reset, while a list of the wrong length leaves the present zone;
  // pos below is reset in both cases.
  if (!v || !v->is_array())
    idle_zona = {0, 0, -99};
  else if (v->as_array()->size() == 3)
    idle_zona = posicao(*v->as_array());
  idle_raio = inteiro(d.find("idle_raio"), 15);
  saida_unix = numero(d.find("saida_unix"), 0);

  magic_level = inteiro(d.find("magic_level"), 0, 0, MAGIC_LEVEL_MAX);
  ml_gasto = std::max<int64_t>(0, numero(d.find("ml_gasto"), 0));
  mortes = inteiro(d.find("mortes"), 0, 0);
  banco = inteiro(d.find("banco"), 0, 0);

  v = d.find("pos");
  pos = v && v->is_array() && v->as_array()->size() == 3 ? posicao(*v->as_array())
                                                         : eng::Vec3i{0, 0, -99};
  kit_dado.clear();
  for (const eng::Variant& par : d.get_array("kit_dado")) {
    const eng::Array* a = par.as_array();
    if (a && a->size() == 2) kit_dado[inteiro(&(*a)[0], 0)] = inteiro(&(*a)[1], 0);
  }
  municao_n = inteiro(d.find("municao_n"), 0, 0);
  if (equip["ammo"] != 0 && municao_n <= 0) municao_n = 1;

  magias.clear();
  v = d.find("magias");
  eng::Array lidas = v && v->is_array() ? *v->as_array() : eng::Array{"cura_leve"};
  for (const eng::Variant& m : lidas)
    if (const std::string* s = m.as_string()) magias.push_back(*s);
  if (std::find(magias.begin(), magias.end(), "cura_leve") == magias.end())
    magias.push_back("cura_leve");

  quests.clear();
  for (const auto& [chave, valor] : d.get_dict("quests")) quests.set(chave, valor_quest(valor));

  // One signal once the last field is set, so listeners do not see a half-loaded hero.
  mudou.emit();
  return true;
}

// ------------------------------------------------------------------ safe files

bool EstadoJogador::_parece_save(const std::string& texto_velho, const eng::Dict& novo) {
  auto valor = eng::json::parse_value(texto_velho);
  const eng::Dict* velho = valor ? valor->as_dict() : nullptr;
  if (!velho) return false;
  // The old file earns its place as backup only if it parses as an object and shares "level" or
  // "versao" with the new one, so a damaged or foreign file does not push out a good backup.
  return (velho->has("level") && novo.has("level")) || (velho->has("versao") && novo.has("versao"));
}

bool EstadoJogador::gravar_seguro(const std::string& caminho, const std::string& texto) {
  // A text the safe read would refuse (too deeply nested, say) would set every later save aside.
  auto valor = eng::json::parse_value(texto);
  if (!valor || !valor->is_dict()) return false;
  const std::string tmp = caminho + ".tmp";
  // write_atomic flushes the text to disk before it shows up under the ".tmp" name.
  if (!eng::files::write_atomic(tmp, texto)) return false;
  // The text is read back and compared before anything else is touched; on a mismatch the save and
  // its backup stay as they were.
  auto lido = eng::files::read_text(tmp);
  if (!lido || *lido != texto) {
    eng::files::remove(tmp);
    return false;
  }
  // The backup is written whole and flushed like the save itself, so a power loss leaves the
  // old backup or the new one, never a torn copy.
  auto velho = eng::files::read_text(caminho);
  if (velho && _parece_save(*velho, *valor->as_dict()))
    eng::files::write_atomic(caminho + ".bak", *velho);
  // Up to here caminho still holds the old save; only the rename gives the new text its name. The
  // backup step is already over by then, so a stop between the two steps leaves the old save
  // readable.
  if (!eng::files::rename(tmp, caminho)) return false;
  eng::files::sync_folder_of(caminho);
  return true;
}

bool EstadoJogador::pode_gravar(const std::string& caminho) {
  // gravar_seguro writes caminho + ".tmp" through write_atomic, which adds its own ".tmp".
  const std::string prova = caminho + ".tmp.tmp";
  return eng::files::write_text(prova, "") && eng::files::remove(prova);
}

// Renames a damaged file to the first free "corrompido" name; "" when the rename fails.
std::string EstadoJogador::_separar(const std::string& caminho) {
  // The clock is read once, so the names tried differ only in the counter: at time 1000 hero.json
  // becomes hero.json.corrompido_1000.json, or hero.json.corrompido_1000_1.json if that is taken.
  const long long agora = eng::unix_time();
  std::string nome = eng::format("%s.corrompido_%lld.json", caminho.c_str(), agora);
  for (int n = 1; eng::files::exists(nome); ++n)
    nome = eng::format("%s.corrompido_%lld_%d.json", caminho.c_str(), agora, n);
  return eng::files::rename(caminho, nome) ? parte_arquivo(nome) : "";
}

namespace {

std::string aviso_separado(const std::string& nome) {
  return nome.empty() ? NAO_GUARDADO : eng::format(GUARDADO, nome.c_str());
}

}  // namespace

EstadoJogador::LeituraSave EstadoJogador::ler_json_seguro(const std::string& caminho) {
  if (auto atual = eng::json::read_object_file(caminho)) return {atual, ""};
  // Tells a damaged file from a missing one; a backup that stands in for a missing file is used
  // without a warning.
  const bool existe = eng::files::exists(caminho);
  if (auto copia = eng::json::read_object_file(caminho + ".bak")) {
    // The damaged file stays where it is. The next save does not copy it over the backup as long
    // as it does not parse, because _parece_save refuses it.
    return {copia, existe ? VOLTEI : ""};
  }
  // With nothing usable the damaged file is moved away, so the next save does not overwrite it.
  // With neither file there, the result is empty and carries no warning.
  return {std::nullopt, existe ? aviso_separado(_separar(caminho)) : ""};
}

bool EstadoJogador::salvar(const std::string& caminho) const {
  if (gravar_seguro(caminho, eng::json::write_tabs(para_dict()))) return true;
  eng::print_error("[EstadoJogador] Falha ao gravar " + caminho);
  return false;
}

bool EstadoJogador::carregar(const std::string& caminho) {
  const LeituraSave leitura = ler_json_seguro(caminho);
  const std::optional<eng::Dict>& lido = leitura.dados;
  aviso_save = leitura.aviso;
  bool ok = lido && de_dict(*lido);
  if (lido && !ok) {
    // An empty object: the backup stands in when it holds a save.
    auto copia = eng::json::read_object_file(caminho + ".bak");
    // The file is read again because the empty object may have come from the backup. de_dict comes
    // last, so the hero changes only when the other tests have passed.
    if (eng::json::read_object_file(caminho) && copia && de_dict(*copia)) {
      _separar(caminho);
      aviso_save = VOLTEI;
      ok = true;
    } else if (eng::files::exists(caminho)) {
      aviso_save = aviso_separado(_separar(caminho));
    }
  }
  // An empty std::function throws when called, and the constructor's default toast is one.
  if (!aviso_save.empty() && _toast) _toast(aviso_save);
  // False also covers a start without any save; aviso_save is empty then.
  return ok;
}
