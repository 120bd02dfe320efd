// Phase 260: rigged figures. With the rigged-characters switch off nothing is rigged; with it
// on the hero's rigged body stands, walks with planted feet, holds and swings its weapon,
// flashes and changes model with vocation and outfit, and the crowd wears its own models.
#include <algorithm>
#include <cmath>

#include "engine/anim/bone_attachment3d.h"
#include "engine/core/log.h"
#include "engine/render/label3d.h"
#include "engine/scene/scene_tree.h"
#include "src/audio/sfx.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/models/modelos_glb.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr double ESPERA_DESLIGADO_S = 1.0;
constexpr int DESLIGADO_TIPOS[] = {302, 312, 350};
constexpr eng::Vec3i PERTO_DO_HEROI{3, 0, 0};
constexpr int RAIO_CRIAR = 6;
constexpr int ITENS_PALADINO[] = {2383, 2530, 235};
// The failure message in _rg_equipar and the closing step line spell out 65 by hand, so they need
// the same change as this number.
constexpr int OSSOS = 65;
constexpr const char* MAO = "mixamorig_RightHand";
constexpr const char* TOPO_CABECA = "mixamorig_HeadTop_End";
constexpr const char* DEDOS[2] = {"mixamorig_LeftToeBase", "mixamorig_RightToeBase"};
// Height of the foot in metres relative to the figure. Both ends are excluded.
constexpr float PE_MIN = -0.04f, PE_MAX = 0.05f;
constexpr float MAO_MAX = 0.15f;
constexpr float ROTULO_MIN = 0.15f, ROTULO_MAX = 0.8f;
// Offsets in tiles, tried in this order, with the shorter sideways walks first. The walk has to be
// long enough to collect the planted-foot samples.
constexpr int DESTINO_DX[] = {6, -6, 5, -5, 10, -10, 12, -12, 14, -14};
constexpr int DESTINO_DY[] = {0, 3, -3, 6, -6};
constexpr int FOTOS_ANDAR = 90;
constexpr float VEL_AMOSTRA = 3.0f, DEDO_PLANTADO = 0.045f;
constexpr int AMOSTRAS_MIN = 5;
// Both are fractions of the body's mean speed. At 4 m/s the slip along the direction of travel
// must stay under 1.4 m/s and the mean slip in any direction under 1.0 m/s.
constexpr double DESLIZE_SINAL_MAX = 0.35, DESLIZE_MAX = 0.25;
constexpr double GOLPE_FOTOS_S = 0.45, GOLPE_S = 0.5;
constexpr float GOLPE_MAO_MIN = 0.25f;
constexpr int BOTS_MIN = 20, NPCS_MIN = 5;
constexpr size_t NOTAS_MAX = 160;
// The empty name is allowed because _rg_clipe returns it for a rig with no current clip and
// nothing playing.
constexpr const char* CLIPES_MULTIDAO[] = {"idle", "walk", "run", "attack", "hit", "cast", ""};

// Gives null for a null figure, for one that is not a BonecoFigura and for one whose body is gone,
// so callers need a single test.
BonecoVesk* boneco(const std::shared_ptr<FiguraCombate>& f) {
  const auto* b = dynamic_cast<const BonecoFigura*>(f.get());
  return b && b->existe() ? b->boneco() : nullptr;
}

int filhos(const eng::Node3D* no) { return no ? int(no->children().size()) : 0; }

std::string chave_rig(const BonecoVesk& b) { return b.rig ? b.rig->id : "procedural"; }

bool pe_no_chao(float y) { return y > PE_MIN && y < PE_MAX; }

// The bone attachment the socket hangs under, or null.
const eng::BoneAttachment3D* osso_do_socket(const eng::Node* no) {
  for (const eng::Node* n = no; n; n = n->parent())
    if (const auto* a = dynamic_cast<const eng::BoneAttachment3D*>(n)) return a;
  return nullptr;
}

// Subtracting the figure's own position keeps walking from counting as hand movement. The axes
// stay those of the world, so turning the body still does count.
eng::Vec3 relativo(const BonecoVesk& b, const eng::Node3D* no) {
  return no ? no->global_position() - b.global_position() : eng::Vec3(0.0f);
}

}  // namespace

const std::vector<int> BotTeste::RG_MONSTROS = {302, 303, 312, 314, 316, 320, 321, 322, 323, 324, 325, 326, 350};
const std::vector<int> BotTeste::RG_QUADRUPEDES = {304, 311, 306, 308, 309, 310, 317, 318};

// Runs one slice of the phase per call. The clock difference is added to _rg_t, the time spent in
// the current stage, and is zero on the first call, when _rg_relogio is still negative. With the
// switch off only _rg_desligado runs; with it on the hero's stages go first, and from 90 on the
// monsters take over.
void BotTeste::_fase_m11_7() {
  const double agora = tree() ? tree()->time() : 0.0;
  const double dt = _rg_relogio < 0.0 ? 0.0 : agora - _rg_relogio;
  _rg_relogio = agora;
  _rg_t += dt;
  if (!m.player_node || !m.estado || !m.bots || !m.mapa) {
    _ok(false, "Heroi, estado, bots ou mapa ausentes");
    return;
  }
  if (!ModelosGlb::personagens) {
    _rg_desligado();
  } else if (_rg_etapa >= 90) {
    _rg_monstros(*m.estado);
  } else {
    _rg_passo_heroi(*m.player_node, dt);
  }
}

// Moves to another stage and restarts its clock, so every wait written as _rg_t below counts from
// the moment its stage began. _timer is cleared too.
void BotTeste::_rg_seguir(int etapa) {
  _rg_etapa = etapa;
  _rg_t = 0.0;
  _timer = 0.0;
}

// Checks that nothing is rigged in three ways: the flag on each figure, the count of loaded rigs
// and a search for skeleton nodes. A skeleton attached without the flag being set is therefore
// still found.
void BotTeste::_rg_desligado() {
  if (_rg_t < ESPERA_DESLIGADO_S) return;
  BonecoVesk& heroi = *m.player_node;
  m.estado->vocacao = "paladin";
  m._atualizar_visual_equip();
  std::vector<BonecoVesk*> figuras = _rg_bonecos();
  // Counted before the extra creatures are made, so the step line reports only the NPCs and bots
  // that were already there.
  const size_t bonecos = figuras.size();
  for (int tipo : DESLIGADO_TIPOS) {
    _rg_criar(tipo, m.player_grid + PERTO_DO_HEROI, RAIO_CRIAR);
    // Taking the last entry relies on add_runtime_spawn appending the new creature at the end of
    // world_mobs.
    if (BonecoVesk* b = boneco(m.bots->world_mobs.back().node)) figuras.push_back(b);
  }
  _ok(!heroi.usa_rig() && RigPersonagem::carregados == 0,
      eng::format("Chave desligada carregou rigado (%d)", RigPersonagem::carregados));
  _ok(_rg_esqueletos(&heroi) == 0, "Chave desligada, mas o heroi tem no de esqueleto");
  _ok(filhos(heroi.sock_mao_d) > 0, "Procedural sem arma na mao");
  int rigados = 0;
  // The condition is worked out before the addition, so a figure that fails both tests adds one,
  // not two.
  for (const BonecoVesk* b : figuras) rigados += b->usa_rig() || _rg_esqueletos(b) > 0;
  _ok(rigados == 0, eng::format("Chave desligada: %d NPCs/bots rigados", rigados));
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M11_7 procedural (origem %s): 0 rigados carregados, heroi paladin e %d "
                              "NPCs/bots procedurais",
                              ModelosGlb::origem_personagens.c_str(), int(bonecos)));
  eng::print_line("BOT_OK fase 260 (M11.7)");
  _concluir(260);
}

// Stages 3 and 4 share _rg_golpe, which starts the swing in the first and measures it in the
// second. Each stage moves on by calling _rg_seguir when it is done.
void BotTeste::_rg_passo_heroi(BonecoVesk& heroi, double dt) {
  switch (_rg_etapa) {
    case 0: _rg_equipar(heroi); break;
    case 1: _rg_parado(heroi); break;
    case 2: _rg_andar(heroi, dt); break;
    case 3:
    case 4: _rg_golpe(heroi); break;
    case 5: _rg_multidao(); break;
    case 6: _rg_espacamento(heroi); break;
    default: break;
  }
}

void BotTeste::_rg_equipar(BonecoVesk& heroi) {
  if (_rg_t < 0.5) return;
  if (m.hud_classico) m.hud_classico->usar_modelo_da_vocacao(false);
  m.estado->vocacao = "paladin";
  for (int id : ITENS_PALADINO) {
    m.estado->adicionar(id, 1);
    m.estado->equipar(id);
  }
  // Vocation and items are all set before this single refresh, so the checks below see the
  // finished look.
  m._atualizar_visual_equip();
  _ok(heroi.usa_rig(), "Paladin sem modelo rigado com a chave ligada");
  // The checks that follow dereference the rig, so they cannot run without one.
  if (!heroi.usa_rig()) return;
  const RigPersonagem& rig = *heroi.rig;
  const int ossos = rig.skel ? rig.skel->bone_count() : 0;
  _ok(ossos == OSSOS, eng::format("Esqueleto com %d ossos (esperado 65)", ossos));
  _ok(rig.tem("idle") && rig.tem("walk"), "Faltam idle/walk");
  const auto walk = rig.anim ? rig.anim->get_animation("walk") : nullptr;
  _ok(walk && walk->loop_mode == eng::Animation::LoopMode::Linear, "walk sem loop");
  _ok(rig.id == "heroi_paladin" && !rig.leve && rig.heroi,
      eng::format("Heroi paladin com modelo %s (leve=%s)", rig.id.c_str(), texto_bool(rig.leve)));
  if (rig.armado) _ok(rig.anim && rig.anim->get_animation_library("armado"), "Armado sem biblioteca do punho");
  _ok(heroi.find_child("SombraContato", false) != nullptr, "Rigado sem sombra de contato");
  const eng::BoneAttachment3D* osso = osso_do_socket(heroi.sock_mao_d);
  // The index is tested against the bone count before the name is read, so a socket bound to no
  // bone fails the check instead of reading out of range.
  _ok(osso && rig.skel && osso->bone >= 0 && osso->bone < ossos && rig.skel->bone_name(osso->bone) == MAO,
      "Socket mao_d fora do osso da mao direita");
  _ok(filhos(heroi.sock_mao_d) > 0, "Mao direita sem arma");
  _rg_seguir(1);
}

// After 1.2 s of standing, measures the foot, the distance from weapon socket to hand bone and the
// height of the name label above the head. It then sends the hero off on the walk that the next
// stage measures.
void BotTeste::_rg_parado(BonecoVesk& heroi) {
  if (_rg_t < 1.2) return;
  RigPersonagem* rig = heroi.rig;
  _ok(rig && rig->anim_atual == "idle" && rig->anim && rig->anim->is_playing(),
      eng::format("Parado sem idle (%s)", rig ? rig->anim_atual.c_str() : ""));
  if (!rig) return;
  const float pe = rig->pe_y_atual(heroi);
  _ok(pe_no_chao(pe), eng::format("Pe fora do chao parado: %.3f m", pe));
  const auto mao = _rg_osso(heroi, MAO), topo = _rg_osso(heroi, TOPO_CABECA);
  // A missing bone or socket becomes an infinite distance, which fails the limit below. The label
  // uses -1 for the same purpose, as it lies under ROTULO_MIN.
  const float dist_mao = mao && heroi.sock_mao_d ? glm::length(heroi.sock_mao_d->global_position() - *mao) : INFINITY;
  _ok(dist_mao < MAO_MAX, eng::format("Arma longe da mao: %.2f m", dist_mao));
  const float rotulo = topo && heroi.nome_label() ? heroi.nome_label()->global_position().y - topo->y : -1.0f;
  _ok(rotulo > ROTULO_MIN && rotulo < ROTULO_MAX, eng::format("Rotulo a %.2f m do topo da cabeca", rotulo));
  _rg_mao0 = relativo(heroi, heroi.sock_mao_d);
  _rg_info = eng::format("pe_parado=%.3f mao=%.3f rotulo=+%.2f pecas_item=%d", pe, dist_mao, rotulo, heroi.pecas_de_item);
  _rg_foto("fase260_parado_equip.png");
  if (_falhou) return;
  const eng::Vec3i g = m.player_grid;
  bool achou = false;
  for (int dx : DESTINO_DX) {
    for (int dy : DESTINO_DY) {
      const eng::Vec2i alvo{g.x + dx, g.y + dy};
      // andar_ate both starts the walk and tells whether there is a route, so the first accepted
      // target is kept and the search stops. From x 100 the first column tried is 106, at y
      // offsets 0, 3, -3, 6 and -6, and then 94.
      if (m.mapa->is_walkable(alvo.x, alvo.y, g.z) && m.andar_ate(alvo)) {
        achou = true;
        break;
      }
    }
    if (achou) break;
  }
  _ok(achou, "Fase 260: nenhum destino com rota num anel de 14 tiles");
  _rg_seguir(2);
}

// Measures foot sliding while the hero walks. On each call it takes the lower toe as the planted
// one and adds up how far it moved over the ground since the previous call, as a speed. When the
// walk is over the averages are compared with the speed of the body.
void BotTeste::_rg_andar(BonecoVesk& heroi, double dt) {
  RigPersonagem* rig = heroi.rig;
  if (!rig) return;
  ++_rg_q;
  // Every second call up to the 88th saves a picture, which gives andar_001 to andar_044.
  if (_rg_q % 2 == 0 && _rg_q < FOTOS_ANDAR) _rg_foto(eng::format("andar_%03d.png", int(_rg_q / 2)));
  if (rig->anim_atual == "walk" || rig->anim_atual == "run") {
    _rg_viu_walk = true;
    if (rig->anim) _rg_escala_max = std::max(_rg_escala_max, rig->anim->speed_scale);
  }
  const auto esq = _rg_osso(heroi, DEDOS[0]), dir = _rg_osso(heroi, DEDOS[1]);
  const eng::Vec3 pos = heroi.global_position();
  if (esq && dir) {
    // The lower toe is taken as the one carrying the weight; a tie goes to the left.
    const int lado = dir->y < esq->y ? 1 : 0;
    const eng::Vec3 dedo = lado ? *dir : *esq;
    // A sample needs the same foot as in the previous call, because a change of foot would read as
    // a jump of a whole step. It also needs a fast enough body, a toe close to the ground, a
    // usable earlier position and some elapsed time to divide by.
    if (heroi.walking && heroi._vel_corpo > VEL_AMOSTRA && dedo.y - pos.y < DEDO_PLANTADO && lado == _rg_pe_lado &&
        std::isfinite(_rg_pe_ant.x) && dt > 0.0) {
      // Only x and z count, so lifting the toe is not sliding. A toe that moves 0.01 m in 0.02 s
      // slides at 0.5 m/s, which is within the mean limit for a body at 4 m/s.
      const eng::Vec2 d{dedo.x - _rg_pe_ant.x, dedo.z - _rg_pe_ant.z};
      const eng::Vec2 corpo{pos.x - _rg_pos_ant.x, pos.z - _rg_pos_ant.z};
      const eng::Vec2 rumo = glm::length(corpo) > 0.0f ? glm::normalize(corpo) : eng::Vec2(0.0f);
      _rg_desliza += glm::length(d) / dt;
      // The dot product keeps the sign: positive when the toe slides forward with the body,
      // negative when it drags back. Slips in opposite directions cancel here but not in
      // _rg_desliza.
      _rg_desliza_sin += glm::dot(d, rumo) / dt;
      _rg_vel += heroi._vel_corpo;
      ++_rg_desliza_n;
    }
    // Stored even when no sample was taken, so the next call always compares with the toe position
    // last read and not with the last accepted sample.
    _rg_pe_lado = lado;
    _rg_pe_ant = dedo;
  }
  _rg_pos_ant = pos;
  // The body must have stopped and the path must be used up. The first second is excluded so that
  // the stage cannot end before the walk gets going.
  if (_rg_t <= 1.0 || heroi.walking || !m._walk_path.empty()) return;
  // Avoids dividing by zero when nothing was sampled. That case still fails, on the minimum number
  // of samples.
  const double n = std::max(_rg_desliza_n, 1);
  const double media = _rg_desliza / n, sinal = _rg_desliza_sin / n, v = _rg_vel / n;
  _ok(_rg_viu_walk, "Andou sem tocar walk/run");
  _ok(_rg_desliza_n >= AMOSTRAS_MIN, eng::format("Poucas amostras de pe plantado: %d", _rg_desliza_n));
  _ok(std::abs(sinal) < DESLIZE_SINAL_MAX * v && media < DESLIZE_MAX * v,
      eng::format("Pe patina: %.2f m/s com o corpo a %.2f m/s (na direcao do passo %+.2f, escala %.2f, anim %s, n=%d)",
                  media, v, sinal, _rg_escala_max, rig->anim_atual.c_str(), _rg_desliza_n));
  _rg_info += eng::format(" | walk escala=%.2f pe_plantado=%.2f m/s (na direcao do passo %+.2f) corpo=%.2f m/s (n=%d)",
                          _rg_escala_max, media, sinal, v, _rg_desliza_n);
  _rg_seguir(3);
}

// The first stage waits for the hero to settle back into idle, starts the swing and the flash
// together and checks that the flash is showing. The second follows the hand for half a second,
// then checks its reach and that the flash is gone.
void BotTeste::_rg_golpe(BonecoVesk& heroi) {
  RigPersonagem* rig = heroi.rig;
  if (!rig) return;
  if (_rg_etapa == 3) {
    if (_rg_t < 0.6) return;
    _ok(rig->anim_atual == "idle", "Parou sem voltar ao idle");
    const float pe = rig->pe_y_atual(heroi);
    _ok(pe_no_chao(pe), eng::format("Pe fora do chao depois de andar: %.3f", pe));
    // The resting hand position is taken before the attack begins, so the distances measured later
    // start from the idle pose.
    _rg_mao0 = relativo(heroi, heroi.sock_mao_d);
    heroi.trigger_attack();
    heroi.flash_white();
    _ok(rig->malha && rig->malha->material_override == BonecoVesk::material_flash(), "Pele sem flash branco");
    _rg_seguir(4);
    return;
  }
  // Keeps the greatest distance seen, because the hand may be on its way back when the stage ends.
  _rg_mao_max = std::max(_rg_mao_max, glm::length(relativo(heroi, heroi.sock_mao_d) - _rg_mao0));
  // The number comes from the time at 30 per second, so the names run from golpe_00 up to golpe_13
  // at most, whatever the frame rate.
  if (_rg_t < GOLPE_FOTOS_S) _rg_foto(eng::format("golpe_%02d.png", int(_rg_t * 30.0)));
  if (_rg_t < GOLPE_S) return;
  _ok(_rg_mao_max > GOLPE_MAO_MIN, eng::format("Golpe nao mexeu a mao: %.2f m", _rg_mao_max));
  _ok(rig->malha && !rig->malha->material_override, "Flash nao voltou");
  _rg_info += eng::format(" | golpe mao=%.2f m", _rg_mao_max);
  _rg_vocacoes(heroi);
}

// Puts the hero through every vocation and then two outfits within one call, checking the model
// right after each change. It ends as a paladin again, the model the swing was tested with.
void BotTeste::_rg_vocacoes(BonecoVesk& heroi) {
  std::vector<std::string> chaves;
  for (std::string_view v : BonecoVesk::VOCATIONS) {
    const std::string voc(v);
    m.estado->vocacao = voc;
    m._atualizar_visual_equip();
    const auto it = RigPersonagem::POR_VOCACAO().find(voc);
    // A vocation missing from the table expects an empty id, so a rig with any real id is reported
    // as wrong.
    const std::string esperado = it == RigPersonagem::POR_VOCACAO().end() ? "" : it->second;
    _ok(heroi.usa_rig() && heroi.rig->id == esperado,
        eng::format("Vocacao %s com modelo %s (esperado %s)", voc.c_str(), chave_rig(heroi).c_str(), esperado.c_str()));
    // Exactly one skeleton may be left after a change: two would mean that the old model is still
    // attached under the new one.
    _ok(_rg_esqueletos(&heroi) == 1, eng::format("Esqueleto duplicado em %s", voc.c_str()));
    _ok(filhos(heroi.sock_mao_d) > 0, eng::format("%s sem arma na mao", voc.c_str()));
    chaves.push_back(heroi.rig ? heroi.rig->id : "-");
    _rg_foto("heroi_" + voc + ".png");
  }
  if (HudClassico* hud = m.hud_classico) {
    hud->escolher_sexo("f");
    hud->escolher_outfit("Hunter");
    _ok(chave_rig(heroi) == "outfit_hunter_f", eng::format("Outfit Hunter F com modelo %s", chave_rig(heroi).c_str()));
    hud->escolher_sexo("m");
    _ok(chave_rig(heroi) == "outfit_hunter_m", eng::format("Outfit Hunter M com modelo %s", chave_rig(heroi).c_str()));
    hud->usar_modelo_da_vocacao(false);
    hud->escolher_sexo("m");
    hud->usar_modelo_da_vocacao();
  }
  m.estado->vocacao = "paladin";
  m._atualizar_visual_equip();
  _ok(chave_rig(heroi) == "heroi_paladin", "Voltar a paladin nao refez o rigado");
  _ok(_rg_esqueletos(&heroi) == 1, "Esqueleto duplicado depois da troca");
  if (_falhou) return;
  _rg_info += " | vocacoes " + texto_lista(chaves) + " | outfit Hunter f/m ok";
  _rg_seguir(5);
}

// Compares every bot, NPC and monster with the model that RigPersonagem names for it. Mismatches
// are gathered in one list so that a single failure shows them all.
void BotTeste::_rg_multidao() {
  if (_rg_t < 0.3) return;
  std::vector<std::string> errados, notas;
  int bots_certos = 0, npcs_certos = 0;
  for (const BotJogador& bp : m.bots->bot_players) {
    const BonecoVesk* b = boneco(bp.node);
    // A bot without a body is passed over here but still counts in bot_players.size(), so it fails
    // the total below: 24 right out of 25 is not enough.
    if (!b) continue;
    const std::string esperado = RigPersonagem::id_bot(bp.voc, b->actor_name);
    if (b->usa_rig() && b->rig->modelo_id == esperado && b->rig->leve && _rg_esqueletos(b) == 1) {
      ++bots_certos;
    } else {
      errados.push_back(b->actor_name + "(" + chave_rig(*b) + ")");
    }
  }
  for (const Criatura& c : m.bots->world_mobs) {
    const BonecoVesk* b = _boneco_de(c);
    if (!b) continue;
    // A monster may lack a rig, but if it has one the model id must be its own type id written as
    // text.
    if (!c.is_npc) {
      if (b->usa_rig() && b->rig->modelo_id != std::to_string(b->tipo_id))
        errados.push_back(eng::format("monstro %s rigado como %s", b->actor_name.c_str(), b->rig->modelo_id.c_str()));
      continue;
    }
    const std::string esperado = RigPersonagem::id_npc(b->actor_name);
    // An NPC with no model assigned, or one that is not humanoid in shape, has to stay without a
    // rig.
    if (esperado.empty() || b->shape != "humanoid") {
      if (b->usa_rig()) errados.push_back(b->actor_name + " rigado sem papel");
    } else if (!b->usa_rig() || b->rig->modelo_id != esperado) {
      errados.push_back(eng::format("%s(%s, esperado %s)", b->actor_name.c_str(), chave_rig(*b).c_str(), esperado.c_str()));
    } else {
      ++npcs_certos;
      notas.push_back(b->actor_name + ":" + b->rig->modelo_id);
    }
  }

  const int bots = int(m.bots->bot_players.size());
  _ok(errados.empty(), "Modelo errado: " + texto_lista(errados));
  _ok(bots_certos == bots && bots >= BOTS_MIN, eng::format("Bots rigados: %d de %d", bots_certos, bots));
  _ok(npcs_certos >= NPCS_MIN, eng::format("NPCs rigados: %d", npcs_certos));
  _rg_info += eng::format(" | bots=%d npcs=%d %s", bots_certos, npcs_certos, texto_lista(notas).substr(0, NOTAS_MAX).c_str());
  if (_falhou) return;
  // The advance counters restart here and the frame number is noted in _rg_q, which the walking
  // stage used as a call counter. The spacing stage then measures only its own three seconds.
  for (BonecoVesk* b : _rg_bonecos())
    if (b->rig) b->rig->avancos = 0;
  _rg_espacos.clear();
  _rg_q = tree() ? int64_t(tree()->frame_count()) : 0;
  _rg_seguir(6);
}

// A figure counts as spaced in a frame only when it was spaced at the frames on both sides, so
// its advances are counted under the interval that made them whichever runs first in a frame.
void BotTeste::_rg_amostrar_espacos() {
  for (const BonecoVesk* b : _rg_bonecos()) {
    const RigPersonagem* r = b->rig;
    if (!r) continue;
    // This covers figures that are on screen and near but still animated less often than every
    // frame. Those off screen or far away are left to the count of idle ones in _rg_espacamento.
    const bool espacado = b->is_visible_in_tree() && !r->fora_da_tela && !r->esta_longe && r->intervalo > 1;
    // A figure seen for the first time has nothing to compare with, so this call only records its
    // state.
    auto [it, nova] = _rg_espacos.try_emplace(b);
    RgEspaco& e = it->second;
    // A figure made at a freed one's address starts again.
    if (r->avancos < e.avancos_ant) e = RgEspaco{};
    // If the counter stood at 10 and now reads 11, one advance and one frame are added. Staying at
    // 10 adds the frame alone, and that is what thinning looks like.
    if (!nova && e.espacado_ant && espacado) {
      e.avancos += r->avancos - e.avancos_ant;
      ++e.quadros;
    }
    e.avancos_ant = r->avancos;
    e.espacado_ant = espacado;
  }
}

// Samples the crowd on every call for three seconds and then judges it: somebody must be on
// screen, some animation must have advanced, and the spaced figures must have skipped enough
// frames. Footstep sounds are checked last, before the phase passes to the monsters.
void BotTeste::_rg_espacamento(BonecoVesk& heroi) {
  _rg_amostrar_espacos();
  if (_rg_t < 3.0) return;
  const int quadros = int((tree() ? int64_t(tree()->frame_count()) : 0) - _rg_q);
  int andando = 0, av_max = 0, parados_fora = 0, na_tela = 0;
  for (const BonecoVesk* b : _rg_bonecos()) {
    const RigPersonagem* r = b->rig;
    if (!r || !b->is_visible_in_tree()) continue;
    _ok(r->tem("idle") && r->tem("walk"), eng::format("%s sem idle/walk", b->actor_name.c_str()));
    const std::string clipe = _rg_clipe(r);
    _ok(std::find(std::begin(CLIPES_MULTIDAO), std::end(CLIPES_MULTIDAO), clipe) != std::end(CLIPES_MULTIDAO),
        eng::format("%s com animacao %s", b->actor_name.c_str(), clipe.c_str()));
    andando += clipe == "walk" || clipe == "run";
    av_max = std::max(av_max, r->avancos);
    parados_fora += (r->fora_da_tela || r->esta_longe) && r->avancos == 0;
    na_tela += !r->fora_da_tela;
  }
  // The figure that advanced most over half its spaced frames judges the thinning.
  const RgEspaco* pior = nullptr;
  int espacados = 0;
  for (const auto& [b, e] : _rg_espacos) {
    if (e.quadros == 0) continue;
    ++espacados;
    // Ranks figures by advances beyond half their frames, not by raw advances. 40 in 60 frames is
    // 10 over and outranks 12 in 20, which is 2 over.
    if (!pior || e.avancos - e.quadros / 2 > pior->avancos - pior->quadros / 2) pior = &e;
  }
  const std::string conta = texto_contagens(RigPersonagem::conta());
  _ok(na_tela > 0, eng::format("Nenhum NPC/bot rigado na tela (parados fora=%d, conta=%s)", parados_fora, conta.c_str()));
  _ok(av_max > 0, eng::format("Animacao de NPC/bot nao andou: %d avancos em %d quadros", av_max, quadros));
  // Two advances of slack are given over the half, so 60 spaced frames allow 32. If no figure was
  // ever spaced there is nothing to judge and the check passes.
  _ok(!pior || pior->avancos <= pior->quadros / 2 + 2,
      eng::format("Animacao de NPC/bot de longe nao espacada: %d avancos em %d quadros (%d espacados)",
                  pior ? pior->avancos : 0, pior ? pior->quadros : 0, espacados));
  _rg_info += eng::format(" | na_tela=%d andando=%d fora/longe parados=%d avancos_max=%d/%d quadros conta=%s", na_tela,
                          andando, parados_fora, av_max, quadros, conta.c_str());
  _rg_foto("fase260_npcs_bots.png");
  if (_falhou) return;
  // Without a sound object the count is 0, which fails the check for at least two steps.
  const int passos_pe = m.sfx ? m.sfx->passos_pe : 0;
  _ok(heroi.rig && heroi.rig->passo_pelo_pe(), "M12.3: heroi rigado sem os pes Mixamo");
  _ok(passos_pe >= 2, eng::format("M12.3: passo no pe nao tocou (passos_pe=%d; o heroi troca de modelo na fase, as "
                                  "pisadas do modelo atual=%d)",
                                  passos_pe, heroi.rig ? heroi.rig->pisadas : 0));
  _rg_info += eng::format(" | pisadas=%d passos_pe=%d", heroi.rig ? heroi.rig->pisadas : 0, passos_pe);
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M11_7 rigado %s ossos=65 %s", chave_rig(heroi).c_str(), _rg_info.c_str()));
  // From 90 on, _fase_m11_7 calls _rg_monstros instead of the hero's stages.
  _rg_seguir(90);
}

// Collects the bodies of bots and NPCs and leaves monsters out, so the spacing figures do not
// include them. The list is built anew at each call because it holds plain pointers to bodies it
// does not own.
std::vector<BonecoVesk*> BotTeste::_rg_bonecos() {
  std::vector<BonecoVesk*> r;
  for (const BotJogador& bp : m.bots->bot_players)
    if (BonecoVesk* b = boneco(bp.node)) r.push_back(b);
  for (const Criatura& c : m.bots->world_mobs)
    if (c.is_npc)
      if (BonecoVesk* b = _boneco_de(c)) r.push_back(b);
  return r;
}

// por_tipo holds positions in world_mobs. A type that is absent, a negative position or one past
// the end all give null.
BonecoVesk* BotTeste::_rg_figura(const std::map<int, int>& por_tipo, int tipo) const {
  auto it = por_tipo.find(tipo);
  if (it == por_tipo.end() || it->second < 0 || size_t(it->second) >= m.bots->world_mobs.size()) return nullptr;
  return _boneco_de(m.bots->world_mobs[size_t(it->second)]);
}

// Moves the spawn to a walkable tile near the one asked for and hands back whatever
// add_runtime_spawn returns.
int BotTeste::_rg_criar(int tipo, eng::Vec3i perto, int raio) {
  const eng::Vec3i t = m.mapa->find_nearest_walkable(perto, raio);
  return m.bots->add_runtime_spawn(tipo, t.x, t.y, t.z);
}

void BotTeste::_rg_foto(const std::string& nome) { _salvar_prova("rig_heroi", nome); }

// Saves each name once. A failed save leaves the entry false, so the next call with that name
// tries again.
void BotTeste::_rgm_foto(const std::string& nome) {
  if (_rgm_fotos[nome]) return;
  _rgm_fotos[nome] = _salvar_prova("rig_monstros", nome);
}

void BotTeste::_rgq_foto(const std::string& nome) {
  // The prefix keeps these names apart from those of _rgm_foto in the shared map. The reference
  // lets the result be stored without a second lookup.
  bool& feita = _rgm_fotos["q_" + nome];
  if (!feita) feita = _salvar_prova("rig_quadrupedes", nome);
}

// Finds a bone's place in the world by working out the whole pose in skeleton space and applying
// the skeleton's own transform to that bone. Returns nothing if the rig, the skeleton or the bone
// is missing, so callers must test the result.
std::optional<eng::Vec3> BotTeste::_rg_osso(const BonecoVesk& b, const std::string& osso) {
  const RigPersonagem* r = b.rig;
  if (!r || !r->skel) return std::nullopt;
  const int i = r->skel->find_bone(osso);
  if (i < 0) return std::nullopt;
  const std::vector<eng::Transform3D> g = RigPersonagem::globais(*r->skel);
  if (size_t(i) >= g.size()) return std::nullopt;
  return r->skel->global_transform().xform(g[size_t(i)].origin);
}

// Prefers the name the rig itself keeps and asks the player only when that is empty and something
// is playing.
std::string BotTeste::_rg_clipe(const RigPersonagem* r) {
  if (!r) return "";
  if (!r->anim_atual.empty() || !r->anim || !r->anim->is_playing()) return r->anim_atual;
  const std::string& nome = r->anim->current_animation();
  // Drops the library prefix, so "armado/idle" becomes "idle". With no slash, rfind gives npos,
  // adding 1 wraps to 0 and the whole name is kept.
  return nome.substr(nome.rfind('/') + 1);
}

// Counts the skeletons at any depth below the node, leaving out the node itself. Null counts as
// none.
int BotTeste::_rg_esqueletos(const eng::Node* no) {
  if (!no) return 0;
  int n = 0;
  for (const auto& filho : no->children())
    n += (dynamic_cast<const eng::Skeleton3D*>(filho.get()) != nullptr) + _rg_esqueletos(filho.get());
  return n;
}
