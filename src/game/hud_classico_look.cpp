// The classic HUD's look texts: what the hero sees of a creature, an NPC, a simulated player, a
// corpse, a tile or an item, written to the "Server Log" and shown as a toast.
#include <algorithm>

#include "engine/core/log.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/console_abas.h"
#include "src/hud/janela_npc.h"
#include "src/quests/mundo_interativo.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

// Slots whose defence is armour.
constexpr std::array<std::string_view, 6> SLOTS_ARMADURA = {"head", "armor", "legs", "feet", "amulet", "ring"};

// Each hint starts with a space because it is appended straight after a finished sentence. An
// unknown or empty kind adds nothing.
std::string extra_da_escada(const std::string& tipo) {
  if (tipo == "ladder") return " Escada: clique direito para usar.";
  if (tipo == "grate") return " Bueiro: clique direito para descer.";
  if (tipo == "rope_spot") return " Precisa de corda (Rope).";
  if (tipo == "hole") return " Um buraco.";
  return "";
}

}  // namespace

std::string HudClassico::look_em(eng::Vec2 pos) { return look(alvo_na_tela(pos)); }

// A target with nothing to say returns "" early, leaving the console, the toast and the previous
// ultimo_look untouched.
std::string HudClassico::look(const Alvo& alvo) {
  const std::string texto = descrever(alvo);
  if (texto.empty()) return "";
  ultimo_look = texto;
  console->escrever(texto, ConsoleAbas::COR_LOOK);
  // The toast's echo would write it a second time.
  _cor_toast = ConsoleAbas::COR_LOOK;
  _heroi->toast(texto, LOOK_S);
  // Alpha zero is the idle state that aviso() tests. Left visible, it would keep every later toast
  // out of the console.
  _cor_toast = eng::Color(0.0f, 0.0f, 0.0f, 0.0f);
  return texto;
}

// Targets are looked up again at this moment, since a menu may have held them for a while. An
// index out of range or a corpse that is gone gives "", which look() treats as nothing seen.
std::string HudClassico::descrever(const Alvo& alvo) {
  if ((alvo.tipo == "mob" || alvo.tipo == "npc") && m->bots && valido(alvo.idx, m->bots->world_mobs.size())) {
    const Criatura& c = m->bots->world_mobs[size_t(alvo.idx)];
    if (alvo.tipo == "npc") {
      // The shops are keyed by the creature's type_id written as text, the same lookup acoes_para
      // uses to offer Trade.
      const bool loja = m->janela_npc && m->janela_npc->lojas.has(std::to_string(c.type_id));
      return eng::format("Voce ve %s. NPC: clique direito para conversar%s.", c.name.c_str(), loja ? " e comprar" : "");
    }
    // Takes the lower of the figure's displayed hit points and the creature's own: 40 displayed
    // and 30 held gives 30.
    const int hp = c.node ? std::min(c.node->hp_mostrado(), c.hp) : c.hp;
    std::string t = eng::format("Voce ve %s (vida %d/%d).", c.name.c_str(), hp, c.max_hp);
    const std::string fraqueza = m->mapa->get_creature_def(c.type_id).get_string("weakness");
    if (!fraqueza.empty()) t += eng::format(" Fraco contra ataque %s.", fraqueza.c_str());
    return t;
  }
  if (alvo.tipo == "player" && m->bots && valido(alvo.idx, m->bots->bot_players.size())) {
    const BotJogador& b = m->bots->bot_players[size_t(alvo.idx)];
    const std::string nome = b.node ? b.node->nome() : "";
    // The bot's own vocation wins; the figure's class fills in only when that is empty and a
    // figure exists.
    const std::string voc = b.voc.empty() && b.node ? b.node->classe() : b.voc;
    return eng::format("Voce ve %s (Level %d). E um %s.", nome.c_str(), b.level, maiuscula(voc).c_str());
  }
  if (alvo.tipo == "corpo" && m->corpos) {
    // For a corpse idx is an id handed to corpo(), not a position in a list, so it gets no range
    // check and the null result is tested instead.
    const Corpo* c = m->corpos->corpo(alvo.idx);
    if (!c) return "";
    const std::string itens = c->itens.empty() ? " (vazio)" : eng::format(" (%d itens)", int(c->itens.size()));
    return eng::format("Voce ve o corpo de %s%s.", c->nome.empty() ? "?" : c->nome.c_str(), itens.c_str());
  }
  if (alvo.tipo == "tile") return descrever_tile(alvo.tile);
  return "";
}

// The first match wins: something readable, then a field, then the items from last to first, then
// the ground. Stair and door hints are gathered only after the first two, so a sign or a field on
// the tile hides them.
std::string HudClassico::descrever_tile(eng::Vec3i t) {
  MapaVesk& mapa = *m->mapa;
  const auto tile = mapa.get_tile(t.x, t.y, t.z);
  if (!tile) return "Voce nao ve nada ali.";
  if (m->mundo) {
    if (const int lid = m->mundo->legivel_em(t); lid != 0) {
      const std::string nome = mapa.nome_item_mapa(lid);
      if (!m->mundo->le_de_longe(lid))
        return eng::format("Voce ve %s. Use Read (clique direito) para ler.", nome.c_str());
      std::string texto = m->mundo->texto_em(t);
      // Line breaks become spaces so that the inscription stays a single console line.
      std::replace(texto.begin(), texto.end(), '\n', ' ');
      return eng::format("Voce ve %s. Nela esta escrito: \"%s\"", nome.c_str(), texto.c_str());
    }
    if (const int64_t campo = mapa.campo_no_tile(t.x, t.y, t.z); campo != 0)
      return eng::format("Voce ve %s.%s", mapa.nome_item_mapa(campo).c_str(), m->mundo->descricao_campo(campo).c_str());
  }
  std::string extra = extra_da_escada(mapa.get_stair_kind(t.x, t.y, t.z));
  if (mapa.porta_no_tile(t.x, t.y, t.z) != 0) extra += " Porta: clique direito abre/fecha.";
  const eng::Array itens = tile->get_array("items");
  // The decrement sits in the condition so that the unsigned index is never tested below zero:
  // three items give 2, 1, 0 and an empty list gives no pass.
  for (size_t i = itens.size(); i-- > 0;) {
    const int64_t id = itens[i].to_int();
    const eng::Dict def = mapa.get_item_def(id);
    // Any one of these keys marks an item worth the full text with its attributes. Other items get
    // only their map name, and one whose name is just "item" is passed over for what lies under
    // it.
    if (!def.empty() && (def.has("equip_slot") || def.has("weight") || def.has("attack")))
      return texto_item(int(id)) + extra;
    const std::string nome = mapa.nome_item_mapa(id);
    if (nome != "item") return eng::format("Voce ve %s.%s", nome.c_str(), extra.c_str());
  }
  const eng::Variant* chao = tile->find("ground_id");
  const std::string nome = chao && !chao->is_nil() ? mapa.nome_ground(chao->to_int()) : "o vazio";
  return eng::format("Voce ve %s.%s", nome.c_str(), extra.c_str());
}

// The player state's definition comes first and the map's is the fallback. With neither, item 57
// is still described, as "item 57". Attack 12 and defence 5 give "(Atk:12, Def:5)", while the same
// defence on a "legs" slot reads "Arm:5".
std::string HudClassico::texto_item(int iid) {
  eng::Dict def = m->estado->def_item(iid);
  if (def.empty()) def = m->mapa->get_item_def(iid);
  const std::string nome = def.get_string("name", eng::format("item %d", iid));
  std::vector<std::string> attrs;
  if (def.has("attack")) attrs.push_back(eng::format("Atk:%d", int(def.get_int("attack"))));
  if (def.has("defense")) {
    const std::string slot = def.get_string("equip_slot");
    const bool armadura = std::find(SLOTS_ARMADURA.begin(), SLOTS_ARMADURA.end(), slot) != SLOTS_ARMADURA.end();
    attrs.push_back(eng::format(armadura ? "Arm:%d" : "Def:%d", int(def.get_int("defense"))));
  }
  std::string juntos;
  // The separator goes in only once there is text before it, so a single attribute gets no comma.
  for (const std::string& a : attrs) juntos += (juntos.empty() ? "" : ", ") + a;
  const std::string entre = juntos.empty() ? "" : " (" + juntos + ")";
  std::string t = eng::format("Voce ve %s%s.", nome.c_str(), entre.c_str());
  // A weight of zero or less is left out rather than shown as 0.00.
  if (const double peso = m->estado->peso_de(iid); peso > 0.0) t += eng::format(" Pesa %.2f oz.", peso);
  if (const std::string d = def.get_string("description"); !d.empty()) t += " " + d;
  return t;
}
