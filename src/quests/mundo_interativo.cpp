/*
 * Loads the tables that describe damaging floor fields, readable texts and holes, and answers
 * questions about a field's definition, colour and wording. setup ties it together: it stores the
 * map and hero pointers, loads the tables, hands the field definitions to the map and hooks into
 * the bots' steps. Each loader clears its own tables first, so a failed read leaves them empty
 * instead of stale.
 */
#include "src/quests/mundo_interativo.h"

#include <algorithm>
#include <limits>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/xml.h"
#include "src/combat/bots_vida.h"
#include "src/world/mapa_vesk.h"

namespace {

struct Tipo {
  std::string_view tipo, condicao, nome;
  eng::Color cor;
};
// tipo is the spelling compared with the item file. A new row here also needs an entry in the
// DEIXA map of descricao_campo, whose at() throws on an unknown key.
constexpr std::array<Tipo, 3> TIPOS = {{
    {"fire", "burn", "fogo", {1.0f, 0.55f, 0.15f, 1.0f}},
    {"poison", "poison", "veneno", {0.45f, 1.0f, 0.3f, 1.0f}},
    {"energy", "energy", "energia", {0.55f, 0.7f, 1.0f, 1.0f}},
}};

const Tipo* tipo_de(std::string_view t) {
  for (const Tipo& x : TIPOS) {
    if (x.tipo == t) return &x;
  }
  return nullptr;
}

// One item element as it is being read.
struct ItemLido {
  std::vector<int64_t> ids;
  std::string nome, type, field;
  std::map<std::string, int64_t> numeros;
  bool no_field = false;
};

eng::Dict definicao(const ItemLido& it) {
  auto num = [&](const char* k, int64_t def) {
    auto p = it.numeros.find(k);
    return p == it.numeros.end() ? def : p->second;
  };
  double intervalo = double(num("ticks", 0)) / 1000.0;
  // Repeated damage needs a positive interval, so without "ticks" it becomes 0. With ticks 9000
  // and damage 10 the result is 10 every 9.0 seconds.
  int64_t dano = intervalo > 0 ? num("damage", 0) : 0;
  int64_t inicial = num("initdamage", 0);
  eng::Dict d;
  d.set("tipo", it.field);
  d.set("nome", it.nome);
  d.set("inicial", inicial);
  d.set("dano", dano);
  d.set("intervalo", intervalo > 0 ? intervalo : 0.0);
  d.set("count", std::max<int64_t>(1, num("count", 1)));
  d.set("start", num("start", 0));
  // Lets descricao_campo tell a harmless field from one that hurts on entry or over time.
  d.set("fere", inicial > 0 || (intervalo > 0 && dano > 0));
  return d;
}

// A data path as the tables name it lies in the data tree; an absolute one is taken as it is.
std::string no_jogo(std::string_view caminho) {
  if (!caminho.empty() && caminho.front() == '/') return std::string(caminho);
  return "res://" + std::string(caminho);
}

}  // namespace

// Skips characters that are not digits, so "10.5" gives 105, and stops growing at the 32-bit
// maximum. A minus counts only as the very first character.
int64_t MundoInterativo::numero(std::string_view texto) {
  constexpr int64_t MAX = std::numeric_limits<int32_t>::max();
  bool negativo = !texto.empty() && texto.front() == '-';
  int64_t v = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') continue;
    v = std::min(MAX, v * 10 + (c - '0'));
  }
  return negativo ? -v : v;
}

eng::Color MundoInterativo::cor_tipo(const std::string& tipo) {
  const Tipo* t = tipo_de(tipo);
  return t ? t->cor : eng::Color{1, 1, 1, 1};
}

std::string MundoInterativo::nome_tipo(const std::string& tipo) {
  const Tipo* t = tipo_de(tipo);
  return t ? std::string(t->nome) : tipo;
}

void MundoInterativo::setup(MapaVesk& p_mapa, EstadoJogador* p_estado,
                            const eng::Dict& buracos_pa, BotsVida* bots) {
  mapa = &p_mapa;
  estado = p_estado;
  carregar_itens(ITENS_XML);
  carregar_leitura(LEITURA_JSON);
  carregar_buracos(buracos_pa);
  // Has to follow carregar_itens, which fills campos.
  mapa->campos_def = campos;
  // The callback keeps this object and bots as bare pointers, so both must still exist whenever a
  // bot steps.
  if (bots) bots->ao_pisar = [this, bots](BotJogador& bp) { bot_pisou(bp, bots); };
}

bool MundoInterativo::carregar_itens(std::string_view caminho) {
  campos.clear();
  auto texto = eng::files::read_text(no_jogo(caminho));
  eng::xml::Reader r;
  if (!texto || !r.open_text(*texto)) {
    eng::print_error(eng::format("[MundoInterativo] sem %.*s", int(caminho.size()), caminho.data()));
    return false;
  }
  std::optional<ItemLido> item;
  eng::xml::Event ev;
  while (r.next(ev)) {
    bool inicio = ev.kind == eng::xml::Event::Kind::Start;
    if (ev.name == "item" && inicio) {
      item.emplace();
      item->nome = ev.attr("name");
      bool unico = ev.has("id");
      int64_t de = numero(ev.attr(unico ? "id" : "fromid"));
      int64_t ate = unico ? de : numero(ev.attr("toid"));
      // Items come in rising id order and fields lie at low ids. Both ends are bounded: a
      // range from far below zero would be billions of ids.
      if (de > ID_MAX) break;
      for (int64_t id = std::max<int64_t>(de, ID_MIN); id <= std::min<int64_t>(ate, ID_MAX); ++id)
        item->ids.push_back(id);
    } else if (ev.name == "item") {
      // Decided at the closing tag, once the attributes have been read. Items with a field kind
      // missing from TIPOS are dropped, and a range of ids shares one definition.
      if (item && item->type == "magicfield" && tipo_de(item->field)) {
        eng::Dict d = definicao(*item);
        for (int64_t id : item->ids) campos[id] = d;
      }
      item.reset();
    } else if (ev.name == "attribute" && item) {
      if (!inicio) {
        // The closing tag of the attribute that has children ends the field block; those of its
        // childless entries leave the flag alone.
        if (item->no_field && ev.has_children) item->no_field = false;
        continue;
      }
      std::string chave = eng::to_lower(ev.attr("key"));
      std::string valor = ev.attr("value");
      // Inside the field block each childless attribute is a number, so a nested key called "type"
      // cannot overwrite the item's own type.
      if (item->no_field && !ev.has_children) {
        item->numeros[chave] = numero(valor);
      } else if (chave == "type") {
        item->type = valor;
      } else if (chave == "field") {
        item->field = valor;
        item->no_field = ev.has_children;
      }
    }
  }
  return true;
}

bool MundoInterativo::carregar_leitura(std::string_view caminho) {
  textos.clear();
  padrao.clear();
  de_longe.clear();
  auto d = eng::json::read_object_file(no_jogo(caminho));
  if (!d) {
    eng::print_error(
        eng::format("[MundoInterativo] %.*s invalido", int(caminho.size()), caminho.data()));
    return false;
  }
  for (const auto& [k, v] : d->get_dict("textos")) textos[k] = v.to_string();
  // JSON keys are text, so numero turns them into the ids used for lookup.
  for (const auto& [k, v] : d->get_dict("padrao")) padrao[numero(k)] = v.to_string();
  for (const eng::Variant& v : d->get_array("de_longe")) de_longe.insert(v.to_int());
  return true;
}

void MundoInterativo::carregar_buracos(const eng::Dict& buracos_pa) {
  pilhas.clear();
  fecha_s.clear();
  for (const auto& [k, v] : buracos_pa.get_dict("pilhas")) pilhas[numero(k)] = v.to_int();
  for (const auto& [k, v] : buracos_pa.get_dict("fecha_s")) fecha_s[numero(k)] = v.to_float();
}

eng::Dict MundoInterativo::campo_def(int64_t id) const {
  auto it = campos.find(id);
  return it == campos.end() ? eng::Dict() : it->second;
}

// Starts with a space so it can follow another sentence. A fire field with 20 at entry and 10 over
// time gives " Campo de fogo: tira 20 de vida ao pisar e deixa queimando (Burn)."
std::string MundoInterativo::descricao_campo(int64_t id) const {
  auto it = campos.find(id);
  if (it == campos.end()) return "";
  const eng::Dict& d = it->second;
  if (!d.get_bool("fere")) return " E so brasa: nao queima.";
  std::string tipo = d.get_string("tipo");
  std::vector<std::string> partes;
  if (d.get_int("inicial") > 0) {
    partes.push_back(eng::format("tira %d de vida ao pisar", int(d.get_int("inicial"))));
  }
  if (d.get_int("dano") > 0) {
    static const std::map<std::string, std::string> DEIXA = {
        {"fire", "queimando (Burn)"}, {"poison", "envenenado (Poison)"}, {"energy", "eletrizado (Energy)"}};
    partes.push_back("deixa " + DEIXA.at(tipo));
  }
  std::string juntas;
  for (size_t i = 0; i < partes.size(); ++i) juntas += (i ? " e " : "") + partes[i];
  return " Campo de " + nome_tipo(tipo) + ": " + juntas + ".";
}
