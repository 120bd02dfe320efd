// Phase 260 from step 90 on: a row of rigged monsters with their models, the troll's blow in
// three timed clips, its hit reaction and death clip before the corpse; then rigged quadrupeds
// that sniff, strike in three clips, react and die the same way.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh_instance3d.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr eng::Vec3i FILEIRA{32141, 32149, 7};
constexpr int TROLL = 302;
constexpr int OUTROS_MONSTROS[] = {301, 305, 307, 313, 315, 319};
// Cobra 307 is left out because the loop over this list demands the serpente flag on 313 alone and
// accepts a walk speed between 0.05 and 4.0 m/s; 307 gets its own check, with serpente set and a
// range of 0.2 to 3.0.
constexpr int COM_BOTE[] = {301, 305, 313, 315, 319};
constexpr int COBRA = 307, MORCEGO = 301, SERPENTE = 313;
// The death checks compare new corpses with a literal 4, the length of this list, so a change here
// needs both comparisons changed too. The troll must stay in it, since its clip and node are the
// ones watched.
constexpr int MORTOS[] = {302, 312, 326, 350};
constexpr int CERVO = 311, OVELHA = 304;
constexpr int RAIO_FILEIRA = 4, RAIO_QUADRUPEDES = 3;
constexpr int DANO_MORTE = 99999;
constexpr int IMPACTO_MAX_MS = 70;
// Compared whole with tres_log, so a missing, repeated or swapped clip fails just as a wrong name
// does.
const std::vector<std::string> TRES_TEMPOS = {"attack_prep", "attack_hit", "attack_recover"};

// Returns a reference, so the fallback text is static; a plain local would be gone before the
// caller used its c_str(). A null figure and a figure without a rig both give "procedural".
const std::string& modelo(const BonecoVesk* b) {
  static const std::string nenhum = "procedural";
  return b && b->rig ? b->rig->modelo_id : nenhum;
}

// The opening brace comes with the first entry, while r is still empty: keys 304 and 311 print as
// "{ 304: ..., 311: ... }" and an empty map as "{  }".
std::string texto_marcas(const std::map<int, bool>& m) {
  std::string r;
  for (const auto& [k, v] : m) r += (r.empty() ? "{ " : ", ") + std::to_string(k) + ": " + BotTeste::texto_bool(v);
  return r.empty() ? "{  }" : r + " }";
}

}  // namespace

// Runs one stage per call and returns to it until the handler moves on through _rg_seguir. Stages
// 90 to 95 cover the monster row and 96 onward the quadrupeds; both halves share _rg_info,
// _rgm_corpos0 and _rgm_fotos. A handler that serves two stages tells them apart by _rg_etapa.
void BotTeste::_rg_monstros(EstadoJogador& est) {
  // Refilled on each call so that blows taken while a stage waits, up to 20 s for the troll, do
  // not add up and kill the hero.
  est.hp = est.max_hp;
  if (_rg_etapa >= 96) {
    _rg_quadrupedes();
    return;
  }
  switch (_rg_etapa) {
    case 90: _rg_fileira(); break;
    case 91: _rg_modelos_monstros(); break;
    case 92:
    case 93: _rg_troll(); break;
    case 94:
    case 95: _rg_mortes_monstros(); break;
    default: break;
  }
}

void BotTeste::_rg_fileira() {
  m.teleport_player(FILEIRA);
  std::vector<int> tipos = RG_MONSTROS;
  tipos.insert(tipos.end(), std::begin(OUTROS_MONSTROS), std::end(OUTROS_MONSTROS));
  for (size_t i = 0; i < tipos.size(); ++i) {
    const int k = int(i);
    // The troll stands on the tile beside the hero. The rest spread over columns in two
    // alternating rows: k = 0 gives (-7, -5) and k = 1 gives (-6, -6). k also counts the troll's
    // own place in the list, so that column stays empty.
    const eng::Vec3i desvio = tipos[i] == TROLL ? eng::Vec3i{1, 0, 0} : eng::Vec3i{-7 + k, -5 - k % 2, 0};
    _rgm[tipos[i]] = _rg_criar(tipos[i], m.player_grid + desvio, RAIO_FILEIRA);
  }
  _rg_seguir(91);
}

void BotTeste::_rg_modelos_monstros() {
  if (_rg_t < 0.6) return;
  int rigados = 0;
  for (int t : RG_MONSTROS) {
    const BonecoVesk* b = _rg_figura(_rgm, t);
    _ok(b && b->usa_rig(), eng::format("Monstro %d sem rig com a chave ligada", t));
    // _ok notes a failure but lets the method run on, so the rig has to be tested again before it
    // is dereferenced below.
    if (!b || !b->usa_rig()) continue;
    ++rigados;
    const RigPersonagem& r = *b->rig;
    _ok(r.modelo_id == std::to_string(t) && r.leve,
        eng::format("Monstro %d com modelo %s (leve=%s)", t, r.modelo_id.c_str(), texto_bool(r.leve)));
    _ok(_rg_esqueletos(b) == 1, eng::format("Monstro %d sem um no de esqueleto so", t));
    _ok(!b->usa_glb(), eng::format("Monstro %d com rig E .glb estatico", t));
    _ok(r.tem_tres(), eng::format("Monstro %d sem attack_prep/hit/recover", t));
  }
  for (int t : COM_BOTE) {
    const BonecoVesk* b = _rg_figura(_rgm, t);
    const RigPersonagem* r = b ? b->rig : nullptr;
    _ok(r && r->tem_tres(), eng::format("Monstro %d sem rig com bote em 3 tempos", t));
    if (!r) continue;
    _ok(r->vel_walk > 0.05f && r->vel_walk < 4.0f, eng::format("Monstro %d com passo estranho (%.2f m/s)", t, r->vel_walk));
    // Tested in both directions: 301 must fly and 313 must be a serpent, while 305, 315 and 319
    // must have both flags clear.
    _ok(r->voa == (t == MORCEGO) && r->serpente == (t == SERPENTE), eng::format("Monstro %d com voa/serpente trocado", t));
  }
  const BonecoVesk* cobra = _rg_figura(_rgm, COBRA);
  const RigPersonagem* rc = cobra ? cobra->rig : nullptr;
  _ok(rc && rc->serpente && rc->tem_tres(), "Cobra 307 sem rig de serpente com bote");
  if (rc) _ok(rc->vel_walk > 0.2f && rc->vel_walk < 3.0f, eng::format("Cobra com passo estranho (%.2f m/s)", rc->vel_walk));
  // Starts the report text; the next stages append to it and _rg_mortes_monstros prints it.
  _rg_info = eng::format("rigados=%d/13", rigados);
  _rgm_foto("fileira_13.png");
  // Looked at after the loops, so several broken models can be noted in one pass. A failed run
  // does not move to the next stage.
  if (_falhou) return;
  // Baseline for stage 92, which demands a strictly higher count and so ties the troll's clips to
  // a blow counted by the AI.
  _rgm_golpes0 = m.bots->stats_ia["golpe"];
  _rg_seguir(92);
}

// Stage 92 leaves the troll to strike by itself and watches; stage 93 deals it one point of damage
// and waits for the reaction clip.
void BotTeste::_rg_troll() {
  const int idx = _rgm[TROLL];
  const Criatura& rec = m.bots->world_mobs[size_t(idx)];
  BonecoVesk* b = _rg_figura(_rgm, TROLL);
  RigPersonagem* r = b ? b->rig : nullptr;
  if (!r) {
    _ok(false, "Monstro 302 sem rig com a chave ligada");
    return;
  }
  if (_rg_etapa == 92) {
    if (r->tres == "prep" && r->golpes_tres == 0 && _rg_t > 0.2 && b->em_preparo()) _rgm_foto("troll_1_prep.png");
    if (r->tres == "hit") _rgm_foto("troll_2_hit.png");
    if (r->tres == "rec") _rgm_foto("troll_3_recover.png");
    // Until the first blow reaches its recovery, the check inside serves as a deadline: at 12 s it
    // passes and the method returns to wait, past 20 s it fails. The log cannot be judged sooner
    // because "attack_recover" is its third entry.
    if (!(r->golpes_tres >= 1 && r->tres == "rec")) {
      _ok(_rg_t <= 20.0, eng::format("Troll nao completou o golpe em 3 tempos em 20 s (estado %s, tres %s, log %s)",
                                     rec.estado.c_str(), r->tres.c_str(), texto_lista(r->tres_log).c_str()));
      return;
    }
    _ok(r->tres_log == TRES_TEMPOS, "Troll: golpe fora de ordem " + texto_lista(r->tres_log));
    // The sign is dropped, so damage may come before or after the impact: -70 and 70 pass, 71
    // fails.
    _ok(std::abs(r->impacto_erro_ms) <= IMPACTO_MAX_MS,
        eng::format("Troll: dano %d ms longe do impacto do attack_hit", r->impacto_erro_ms));
    _ok(m.bots->stats_ia["golpe"] > _rgm_golpes0, "Troll: golpe sem dano da IA");
    _rg_info += eng::format(" | golpe %s impacto_erro=%dms", texto_lista(r->tres_log).c_str(), r->impacto_erro_ms);
    if (_falhou) return;
    _rg_seguir(93);
    return;
  }
  if (!_rgm_bateu) {
    // Lets a blow in progress end first, so that its clips do not compete with the reaction, but
    // strikes anyway from 5 s on in case the troll keeps attacking.
    if (!r->tres.empty() && _rg_t < 5.0) return;
    _rgm_bateu = true;
    m.bots->damage_mob(idx, 1, m._heroi_fig, {}, "", "hit");
  }
  if (_rg_clipe(r) != "hit") {
    // The clock is not restarted at the strike, so one held back until 5 s leaves about 1 s for
    // the clip to appear.
    _ok(_rg_t <= 6.0, eng::format("Troll nao tocou o hit ao apanhar (%s)", _rg_clipe(r).c_str()));
    return;
  }
  _rg_info += " | hit ok";
  _rg_seguir(94);
}

void BotTeste::_rg_mortes_monstros() {
  if (_rg_etapa == 94) {
    // Counted before the damage below, or corpses made by these deaths would enter the baseline
    // and be missing from novos.
    _rgm_corpos0 = m.corpos ? m.corpos->quantidade() : 0;
    for (int t : MORTOS) m.bots->damage_mob(_rgm[t], DANO_MORTE, m._heroi_fig, {}, "", "hit");
    _rg_seguir(95);
    return;
  }
  const Criatura& rec = m.bots->world_mobs[size_t(_rgm[TROLL])];
  const BonecoVesk* b = _rg_figura(_rgm, TROLL);
  const RigPersonagem* r = b ? b->rig : nullptr;
  const int novos = (m.corpos ? m.corpos->quantidade() : 0) - _rgm_corpos0;
  const bool visivel = rec.node && rec.node->visivel();
  if (_rg_t < 0.5) return;
  // operator[] creates the entry as false, so it works as a latch: the block runs once, on the
  // first call at 0.5 s or later.
  if (!_rgm_fotos["_morte"]) {
    _rgm_fotos["_morte"] = true;
    _ok(rec.dead && visivel && _rg_clipe(r) == "death",
        eng::format("Troll morto sem a animacao death (%s, visivel=%s)", _rg_clipe(r).c_str(), texto_bool(visivel)));
    // The sample is taken at about 0.5 s, so it proves something only if the clip lasts longer
    // than that and the four corpses have not all appeared.
    _ok(r && r->dur_morte > 0.5f && novos < 4, "Corpo entrou antes da death acabar");
    _rgm_foto("morte.png");
  }
  const float dur = r ? r->dur_morte : 0.0f;
  // The swap is judged half a second after the clip's length: a 1.8 s death is checked from 2.3 s
  // on.
  if (_rg_t < dur + 0.5) return;
  _ok(!visivel && novos >= 4, eng::format("Death acabou sem trocar pelo corpo (%d corpos, visivel=%s)", novos, texto_bool(visivel)));
  _rgm_foto("corpos.png");
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M11_9 monstros rigados %s | morte %.1f s -> corpo | conta=%s", _rg_info.c_str(),
                              dur, texto_contagens(RigPersonagem::conta()).c_str()));
  _rg_seguir(96);
}

void BotTeste::_rg_quadrupedes() {
  switch (_rg_etapa) {
    case 96: {
      // Clears what is left of the row during the first 0.1 s of the stage. Those already dead are
      // skipped, so a repeated call does not hit them again.
      if (_rg_t < 0.1)
        for (const auto& [t, i] : _rgm)
          if (!m.bots->world_mobs[size_t(i)].dead) m.bots->damage_mob(i, DANO_MORTE, m._heroi_fig, {}, "", "hit");
      if (_rg_t < 2.6) return;
      for (size_t i = 0; i < RG_QUADRUPEDES.size(); ++i) {
        const int k = int(i), t = RG_QUADRUPEDES[i];
        // Columns advance by one while rows cycle through three: k = 0, 1, 2, 3 gives (-3, -2),
        // (-2, -3), (-1, -4), (0, -2), which keeps neighbours off the same row.
        _rgq[t] = _rg_criar(t, m.player_grid + eng::Vec3i{-3 + k, -2 - k % 3, 0}, RAIO_QUADRUPEDES);
        m.bots->world_mobs[size_t(_rgq[t])].parado_teste = true;
      }
      _rg_seguir(97);
      break;
    }
    case 97: _rg_modelos_quadrupedes(); break;
    case 98:
    case 99: _rg_quadrupedes_golpe(); break;
    default: _rg_quadrupedes_morte(); break;
  }
}

void BotTeste::_rg_modelos_quadrupedes() {
  if (_rg_t < 0.6) return;
  for (int t : RG_QUADRUPEDES) {
    BonecoVesk* b = _rg_figura(_rgq, t);
    RigPersonagem* r = b ? b->rig : nullptr;
    _ok(r && r->quadrupede, eng::format("Quadrupede %d sem rig (ou sem a marca quadrupede)", t));
    if (!r) return;
    _ok(r->modelo_id == std::to_string(t) && _rg_esqueletos(b) == 1 && !b->usa_glb(),
        eng::format("Quadrupede %d: modelo %s, esqueleto/estatico errado", t, modelo(b).c_str()));
    // These are the clips the later stages wait for, so a lack shows here by type instead of as a
    // timeout there.
    _ok(r->tem_tres() && r->tem("farejar") && r->tem("death") && r->tem("hit"),
        eng::format("Quadrupede %d sem os clipes", t));
    const Criatura& rec = m.bots->world_mobs[size_t(_rgq[t])];
    _ok(!(rec.node && rec.node->eh_fauna_pulante()), eng::format("Quadrupede %d rigado ainda pula como o procedural", t));
    _ok(!b->_olhos.empty() && b->_olhos.front(), eng::format("Quadrupede %d sem olhos do telegraph", t));
    if (!b->_olhos.empty() && b->_olhos.front()) {
      // Brings the eye from world space into the rig's own space, so its height does not depend on
      // where the animal stands or faces. With altura 1.2, the accepted range is 0.54 to 1.32.
      const eng::Vec3 olho = r->global_transform().affine_inverse().xform(b->_olhos.front()->global_position());
      _ok(olho.y > 0.45f * r->altura && olho.y < 1.1f * r->altura,
          eng::format("Quadrupede %d: olho na altura %.2f (altura %.2f)", t, olho.y, r->altura));
      // Assigned, not appended: it drops the monster row's text, already printed, and the last
      // type in the loop is the one that stays.
      _rg_info = eng::format("olho_%d=(%.2f,%.2f,%.2f)", t, olho.x, olho.y, olho.z);
    }
    const float pe = r->pe_y_atual(*b);
    _ok(std::abs(pe) < 0.08f, eng::format("Quadrupede %d com o pe fora do chao (%.3f m)", t, pe));
    // Set one stage ahead because stage 98 gives the animals 8 s to be seen in the farejar clip.
    r->_farejar_em = 0.3f;
  }
  _rgq_foto("quadrupedes_parados.png");
  if (_falhou) return;
  _rg_seguir(98);
}

// Stage 98 collects the sniffing and starts the wind-up; stage 99 lands the blow by hand and
// judges its clips. No AI blow is waited for here, unlike with the troll.
void BotTeste::_rg_quadrupedes_golpe() {
  if (_rg_etapa == 98) {
    for (int t : RG_QUADRUPEDES) {
      const BonecoVesk* b = _rg_figura(_rgq, t);
      if (!b || _rg_clipe(b->rig) != "farejar") continue;
      _rgq_farejou[t] = true;
      _rgq_foto(eng::format("farejar_%d.png", t));
    }
    // The animals need not sniff together. A type enters the map when first seen and later
    // sightings rewrite the same key, so the size is the number of types seen so far.
    if (_rgq_farejou.size() < RG_QUADRUPEDES.size()) {
      _ok(_rg_t <= 8.0, "Quadrupede parado nao farejou em 8 s (" + texto_marcas(_rgq_farejou) + ")");
      return;
    }
    for (int t : RG_QUADRUPEDES)
      if (BonecoVesk* b = _rg_figura(_rgq, t)) b->telegraph(0.7f);
    _rg_seguir(99);
    return;
  }
  for (int t : RG_QUADRUPEDES) {
    BonecoVesk* b = _rg_figura(_rgq, t);
    if (!b || !b->rig) continue;
    if (b->rig->tres == "prep" && _rg_t > 0.3) _rgq_foto(eng::format("golpe_1_prep_%d.png", t));
    if (b->rig->tres == "hit") _rgq_foto(eng::format("golpe_2_hit_%d.png", t));
    // Follows the 0.7 s wind-up given to telegraph, so the blow falls as the preparation ends. The
    // golpes_tres test keeps later calls from striking again once a blow has been counted.
    if (_rg_t >= 0.7 && b->rig->golpes_tres == 0) b->golpe_snap(0.6f);
  }
  if (_rg_t < 1.2) return;
  for (int t : RG_QUADRUPEDES) {
    const BonecoVesk* b = _rg_figura(_rgq, t);
    const RigPersonagem* r = b ? b->rig : nullptr;
    _ok(r && r->tres_log == TRES_TEMPOS,
        eng::format("Quadrupede %d: golpe fora de ordem %s", t, r ? texto_lista(r->tres_log).c_str() : "[]"));
    _ok(r && std::abs(r->impacto_erro_ms) <= IMPACTO_MAX_MS,
        eng::format("Quadrupede %d: dano %d ms longe do impacto", t, r ? r->impacto_erro_ms : 0));
  }
  _rgq_foto("golpe_3_recover.png");
  if (_falhou) return;
  _rg_info += " | golpe 3 tempos ok";
  _rg_seguir(100);
}

void BotTeste::_rg_quadrupedes_morte() {
  const auto figura = [this](int t) { return _rg_figura(_rgq, t); };
  const auto corpos = [this] { return m.corpos ? m.corpos->quantidade() : 0; };
  if (_rg_etapa == 100) {
    // Latch for the single strike. It waits for blows still playing to end, but for no more than 3
    // s.
    if (!_rgm_fotos["q_bateu"]) {
      const bool algum_golpe = std::any_of(RG_QUADRUPEDES.begin(), RG_QUADRUPEDES.end(), [&](int t) {
        const BonecoVesk* b = figura(t);
        return b && b->rig && !b->rig->tres.empty();
      });
      if (algum_golpe && _rg_t < 3.0) return;
      _rgm_fotos["q_bateu"] = true;
      for (int t : RG_QUADRUPEDES) m.bots->damage_mob(_rgq[t], 1, m._heroi_fig, {}, "", "hit");
      // Restarts the clock so the 4 s deadline below counts from the strike; without this, a
      // strike at 3 s would leave only 1 s.
      _rg_t = 0.0;
      _timer = 0.0;
    }
    // The clips must overlap, with all animals in "hit" on the same call, which is why they are
    // struck together.
    const bool todos_hit = std::all_of(RG_QUADRUPEDES.begin(), RG_QUADRUPEDES.end(), [&](int t) {
      const BonecoVesk* b = figura(t);
      return b && _rg_clipe(b->rig) == "hit";
    });
    if (!todos_hit) {
      _ok(_rg_t <= 4.0, "Quadrupede nao tocou o hit ao apanhar");
      return;
    }
    _rg_info += " | hit ok";
    _rgm_corpos0 = corpos();
    for (int t : RG_QUADRUPEDES) m.bots->damage_mob(_rgq[t], DANO_MORTE, m._heroi_fig, {}, "", "hit");
    _rg_seguir(101);
    return;
  }
  const BonecoVesk* cervo = figura(CERVO);
  const BonecoVesk* ovelha = figura(OVELHA);
  const RigPersonagem* rc = cervo ? cervo->rig : nullptr;
  const RigPersonagem* ro = ovelha ? ovelha->rig : nullptr;
  const Criatura& rec_cervo = m.bots->world_mobs[size_t(_rgq[CERVO])];
  const Criatura& rec_ovelha = m.bots->world_mobs[size_t(_rgq[OVELHA])];
  const bool cervo_visivel = rec_cervo.node && rec_cervo.node->visivel();
  if (_rg_t < 0.8) return;
  if (!_rgm_fotos["q_morte"]) {
    _rgm_fotos["q_morte"] = true;
    _ok(cervo_visivel && _rg_clipe(rc) == "death" && corpos() - _rgm_corpos0 < 2,
        eng::format("Cervo morto sem a death antes do corpo (%s)", _rg_clipe(rc).c_str()));
    const bool ovelha_visivel = rec_ovelha.node && rec_ovelha.node->visivel();
    const float pos = ro && ro->anim ? ro->anim->current_animation_position() : 0.0f;
    const bool longe = ro && (ro->fora_da_tela || ro->esta_longe);
    // A rig near and on screen must have moved past 0.1 s in its clip. For one far or off screen,
    // a running speed_scale is enough: at 0.05 s with speed_scale 1 it passes, while the same
    // position on a near, visible rig fails.
    const bool andando = pos > 0.1f || (longe && ro->anim && ro->anim->speed_scale > 0.0f);
    _ok(ovelha_visivel && _rg_clipe(ro) == "death" && andando,
        eng::format("Ovelha morta sem a death andando (%s em %.2f s; pausa do impacto prendia o clipe)",
                    _rg_clipe(ro).c_str(), pos));
    _rg_info += eng::format(" | ovelha %s fora=%s longe=%s clipe=%.2f s", _rg_clipe(ro).c_str(),
                            texto_bool(ro && ro->fora_da_tela), texto_bool(ro && ro->esta_longe), pos);
    _rgq_foto("morte_meio.png");
  }
  const float dur = rc ? rc->dur_morte : 0.0f;
  // Taken from 0.1 s before the clip's end, as the node is expected to be hidden once the corpse
  // replaces it.
  if (_rg_t >= dur - 0.1) _rgq_foto("morte_fim.png");
  if (_rg_t < dur + 0.5) return;
  _ok(!cervo_visivel && corpos() - _rgm_corpos0 >= 2, "Death do quadrupede acabou sem o corpo");
  _rgq_foto("corpos.png");
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M11_10 quadrupedes rigados %s | morte %.1f s -> corpo | conta=%s", _rg_info.c_str(),
                              dur, texto_contagens(RigPersonagem::conta()).c_str()));
  eng::print_line("BOT_OK fase 260 (M11.7)");
  _concluir(260);
}
