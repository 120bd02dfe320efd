// What the classic HUD writes into the console: toasts, the hero's blows and kills, blows taken,
// world damage, HP lost to conditions, level and skill gains and the NPC window's talk.

#include "engine/core/log.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/console_abas.h"
#include "src/hud/janela_npc.h"
#include "src/world/estado_jogador.h"

// Hooks every source the feed listens to. Each source is optional and is skipped when null, but
// the handlers write to console without checking it, so it must exist before any of these signals
// fires.
void HudClassico::_ligar_feed() {
  if (m->janela_npc)
    m->janela_npc->falou.connect(this, [this](const std::string& quem, const std::string& texto, bool heroi) {
      console->escrever(eng::format("%s: %s", quem.c_str(), texto.c_str()),
                        heroi ? ConsoleAbas::COR_FALA : ConsoleAbas::COR_NPC, ConsoleAbas::A_NPC);
    });
  if (m->bots)
    m->bots->golpe_em_mob.connect(this, [this](int idx, int dano, FiguraCombate* at, const std::string& r, bool morreu) {
      _golpe_em_mob(idx, dano, at, r, morreu);
    });
  // Without a player state the method ends here, so the speech hook at the bottom is not installed
  // either.
  if (!m->estado) return;
  m->estado->subiu_level.connect(this, [this](int novo) {
    console->escrever(eng::format("Voce subiu para o Level %d.", novo), ConsoleAbas::COR_AVISO);
  });
  m->estado->subiu_skill.connect(this, [this](const std::string& sk, int novo) {
    console->escrever(eng::format("Sua skill %s subiu para %d.", maiuscula(sk).c_str(), novo), ConsoleAbas::COR_AVISO);
  });
  m->estado->mudou.connect(this, [this] { _hp_mudou(); });
  // The hook is one slot for every figure; it holds this HUD by weak handle, so a figure that
  // speaks after the HUD is gone reaches nothing.
  eng::Ref<HudClassico> eu(this);
  BonecoVesk::ao_falar = [eu](BonecoVesk* figura, const std::string& texto) {
    if (HudClassico* h = eu.get()) h->_ouviu_fala(figura, texto);
  };
}

// Speech is filtered before it is written: the hero's own figure, hidden figures and those farther
// than OUVIR_M are dropped. A figure exactly at OUVIR_M is still heard.
void HudClassico::_ouviu_fala(BonecoVesk* figura, const std::string& texto) {
  if (!figura || !console || !m->player_node || figura == m->player_node) return;
  // The talk of the NPC whose window is open is written by the falou handler, so its figure is
  // ignored here to keep a line from appearing twice.
  if (figura->is_npc_actor && m->janela_npc && m->janela_npc->aberta() && m->janela_npc->npc_no.get() == figura) return;
  const float dist = glm::length(figura->global_position() - m->player_node->global_position());
  if (!figura->is_visible_in_tree() || dist > OUVIR_M) return;
  if (figura->is_npc_actor) {
    console->escrever(eng::format("%s: %s", figura->actor_name.c_str(), texto.c_str()), ConsoleAbas::COR_NPC,
                      ConsoleAbas::A_NPC);
    return;
  }
  // A player figure carries its level: name "Ana" at level 12 gives "Ana [12]: ...", any other
  // figure gives just the name.
  const std::string quem =
      figura->is_player_actor ? eng::format("%s [%d]", figura->actor_name.c_str(), figura->level) : figura->actor_name;
  console->escrever(eng::format("%s: %s", quem.c_str(), texto.c_str()), ConsoleAbas::COR_FALA, ConsoleAbas::A_DEFAULT);
}

void HudClassico::aviso(const std::string& msg) {
  // look() gives _cor_toast a visible alpha while it shows its toast, and that is what silences
  // this echo.
  if (!console || msg.empty() || _cor_toast.a > 0.0f) return;  // a look text writes itself
  console->escrever(msg, msg.starts_with("Voce pegou") ? ConsoleAbas::COR_LOOT : ConsoleAbas::COR_AVISO);
}

// Blows by other attackers are dropped first, so they neither write a line nor restart _combate_t.
// A damage of zero or less counts as a miss: "block" gives the blocked text, any other result the
// dodged one.
void HudClassico::_golpe_em_mob(int idx, int dano, const void* atacante, const std::string& resultado, bool morreu) {
  if (!_heroi->figura_do_heroi(atacante)) return;
  if (idx < 0 || idx >= int(m->bots->world_mobs.size())) return;
  const Criatura& c = m->bots->world_mobs[size_t(idx)];
  _combate_t = 0.0;
  if (dano <= 0)
    console->escrever(eng::format(resultado == "block" ? "%s bloqueou o seu ataque." : "%s desviou do seu ataque.",
                                  c.name.c_str()),
                      ConsoleAbas::COR_DANO_CAUSADO);
  else
    console->escrever(eng::format("%s perdeu %d de vida pelo seu ataque.", c.name.c_str(), dano),
                      ConsoleAbas::COR_DANO_CAUSADO);
  // Separate from the branches above, so a killing blow writes two lines, the damage and then the
  // kill with its XP.
  if (morreu) console->escrever(eng::format("Voce matou %s (+%d XP).", c.name.c_str(), c.xp), ConsoleAbas::COR_AVISO);
}

// Replaces both hero callbacks with wrappers that call the previous one and then report the blow.
// The originals must be assigned before this runs, since a later assignment would discard the
// wrapper, and it must run once, since a second pass would wrap the wrapper and report each blow
// twice.
void HudClassico::_embrulhar_golpes() {
  if (!m->bots) return;
  auto aplicar = m->bots->heroi_aplicar;
  m->bots->heroi_aplicar = [this, aplicar](int dano, Criatura& mob) {
    const int antes = m->estado->hp;
    // Raised before the damage is applied, because the state's mudou signal would otherwise make
    // _hp_mudou report the same loss without its cause.
    _causa_ativa = true;
    if (aplicar) aplicar(dano, mob);
    _golpe_no_heroi(antes, dano, mob, false);
  };
  auto area = m->bots->heroi_area;
  m->bots->heroi_area = [this, area](int dano, Criatura& mob, const std::string& status) {
    const int antes = m->estado->hp;
    _causa_ativa = true;
    if (area) area(dano, mob, status);
    _golpe_no_heroi(antes, dano, mob, !status.empty());
  };
}

// The loss is measured from the hit points, not taken from dano: 100 before and 88 after writes 12
// even if dano was 20. Damage that took nothing writes no line, and neither does a harmless blow
// that carried a status, since "bloqueou" would be untrue there.
void HudClassico::_golpe_no_heroi(int hp_antes, int dano, const Criatura& mob, bool com_status) {
  _causa_ativa = false;
  _combate_t = 0.0;
  const std::string nome = mob.name.empty() ? "uma criatura" : mob.name;
  const int perdeu = hp_antes - m->estado->hp;
  if (perdeu > 0)
    console->escrever(eng::format("Voce perdeu %d de vida por um ataque de %s.", perdeu, nome.c_str()),
                      ConsoleAbas::COR_DANO_RECEBIDO);
  else if (dano <= 0 && !com_status)
    console->escrever(eng::format("Voce bloqueou o ataque de %s.", nome.c_str()), ConsoleAbas::COR_DANO_CAUSADO);
  // _hp_mudou skipped its own update while the cause was active, so the reference is brought up to
  // date here.
  _hp_ref = m->estado->hp;
}

// For damage without a creature behind it: the caller supplies the whole line, which is written
// whatever the loss was. Returns what receber_dano says about the hero's death.
bool HudClassico::dano_do_mundo(int dano, const std::string& texto) {
  _causa_ativa = true;
  const bool morreu = m->estado->receber_dano(dano);
  _causa_ativa = false;
  _combate_t = 0.0;
  _hp_ref = m->estado->hp;
  console->escrever(texto, ConsoleAbas::COR_DANO_RECEBIDO);
  return morreu;
}

// Reports only losses no other method has claimed. A negative _hp_ref means there is no reference
// yet, so the first call just stores one. With a reference of 50 and 47 points left under poison
// it writes a loss of 3 "(veneno)"; gains only move the reference.
void HudClassico::_hp_mudou() {
  if (_causa_ativa || !console) return;
  const EstadoJogador& e = *m->estado;
  if (_hp_ref >= 0 && e.hp < _hp_ref) {
    // With several conditions at once only the first in this order is named, poison before burn
    // before energy.
    const char* causa = e.tem_status("poison") ? " (veneno)"
                        : e.tem_status("burn") ? " (fogo)"
                        : e.tem_status("energy") ? " (energia)"
                                                 : "";
    console->escrever(eng::format("Voce perdeu %d de vida%s.", _hp_ref - e.hp, causa), ConsoleAbas::COR_DANO_RECEBIDO);
    _combate_t = 0.0;
  }
  _hp_ref = e.hp;
}
