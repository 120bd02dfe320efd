// Phase 220, first half: the classic HUD against the live game. The overhead HP bar's colour
// bands, the battle list's floor and reach, the console's tabs, the look texts, the context
// menu, the condition icons and the outfit; with a display, pictures of the menu and the outfit
// window.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup_menu.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/selftest/bot_teste.h"
#include "src/world/distancia_grade.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

// Moves the hero to a hunting spot, waits for spawns, then runs the HUD checks in one call against
// a single monster. _h5_etapa carries the progress over successive calls: 0 sets up, 1 waits and
// checks, 2 and 3 take the two pictures, and from 4 on control passes to _fase_m13_hud. Without a
// display the step jumps from 1 to 4. The checks share _h5_mob, an index into world_mobs, and run
// in a fixed order, because the tab count needs the lines, and the menu check the NPC, that the
// console check has provided.
constexpr eng::Vec3i PONTO_CACA{32141, 32149, 7};
constexpr int CLUB = 2382;
constexpr std::array<float, 4> FRACOES = {1.0f, 0.6f, 0.4f, 0.1f};
constexpr float ERGUER = 0.45f;
constexpr float FRENTE_MENU = 2.5f, FRENTE_FOTO = 3.5f;
constexpr int SEM_MONSTRO = 99;
constexpr int DANO_TESTE = 3, GOLPE_TESTE = 7;
constexpr const char* LOOT = "Voce pegou 2 x Teste de Loot.";
constexpr const char* FALA_PLAYER = "teste do console M11.5";
constexpr double ESPERA_SPAWN_S = 1.5, ESPERA_MENU_S = 0.8, ANTES_DO_MENU_S = 0.3, ESPERA_OUTFIT_S = 0.5;

bool contem(const std::vector<std::string>& linhas, const std::string& texto) {
  return std::any_of(linhas.begin(), linhas.end(), [&](const std::string& l) { return l.find(texto) != std::string::npos; });
}

bool contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

std::vector<std::string> ultimas(const std::vector<std::string>& linhas, size_t n) {
  // Clamped so that asking for 5 of 3 lines returns all 3 and the start does not fall before
  // begin().
  return {linhas.end() - std::ptrdiff_t(std::min(n, linhas.size())), linhas.end()};
}

// Channels within the engine's float tolerance.
bool cor_igual(eng::Color a, eng::Color b) {
  // Relative above 1 and absolute below it: for ordinary channels from 0 to 1 the allowance is
  // 1e-5.
  const auto perto = [](float x, float y) { return std::abs(x - y) <= 1e-5f * std::max(1.0f, std::abs(x)); };
  return perto(a.r, b.r) && perto(a.g, b.g) && perto(a.b, b.b) && perto(a.a, b.a);
}

bool tem_acao(const std::vector<int>& acoes, int a) { return std::find(acoes.begin(), acoes.end(), a) != acoes.end(); }

std::string texto_acoes(const std::vector<int>& acoes) {
  std::string r;
  for (int a : acoes) r += (r.empty() ? "" : ", ") + std::to_string(a);
  return "[" + r + "]";
}

}  // namespace

// Resetting _timer here makes the waits of a step count from its own start, so steps should change
// through this method.
void BotTeste::_h5_ir(int etapa) {
  _h5_etapa = etapa;
  _timer = 0.0;
}

void BotTeste::_fase_m11_5() {
  HudClassico* hc = m.hud_classico;
  if (_h5_etapa >= 4) {
    if (hc && m.mapa && m.player_node) _fase_m13_hud(*hc, *m.mapa, *m.player_node);
    return;
  }
  if (_h5_etapa == 0) {
    // These pointers are used unchecked by the later steps, hence the early return on failure.
    _ok(hc && hc->console && hc->battle, "HudClassico nao montado");
    if (_falhou) return;
    m.teleport_player(PONTO_CACA);
    m.bots->refresh_spawns_near(PONTO_CACA);
    _h5_ir(1);
  } else if (_h5_etapa == 1) {
    if (_timer >= ESPERA_SPAWN_S) _h5_verificar();
  } else if (_h5_etapa == 2) {
    _h5_foto_menu();
  } else {
    _h5_foto_outfit();
  }
}

// Leaves the nearest living monster on the hero's floor in _h5_mob and returns its distance. One
// that lies beyond the battle list's reach is moved close to the hero and its new distance
// returned, so the caller fails just when no monster qualifies or the move ends too far away.
int BotTeste::_h5_achar_monstro() {
  const eng::Vec3i h = m.player_grid;
  auto& mobs = m.bots->world_mobs;
  _h5_mob = -1;
  int melhor = SEM_MONSTRO;
  for (size_t i = 0; i < mobs.size(); ++i) {
    const Criatura& c = mobs[i];
    if (c.dead || c.is_npc || c.grid.z != h.z || distancia_grade(c.grid, h) >= melhor) continue;
    melhor = distancia_grade(c.grid, h);
    _h5_mob = int(i);
  }
  if (_h5_mob < 0 || melhor <= BattleList::ALCANCE) return melhor;
  Criatura& c = mobs[size_t(_h5_mob)];
  c.grid = m.mapa->find_nearest_walkable({h.x + 3, h.y, h.z}, 3);
  if (c.node) c.node->set_posicao(MapaVesk::grid_to_world(c.grid.x, c.grid.y, c.grid.z));
  return distancia_grade(c.grid, h);
}

void BotTeste::_h5_verificar() {
  const int dist = _h5_achar_monstro();
  _ok(_h5_mob >= 0 && dist <= BattleList::ALCANCE,
      eng::format("Nenhum monstro perto do ponto de caca (mais perto a %d)", dist));
  if (_falhou) return;
  const std::string cores = _h5_barra();
  const std::string battle = _h5_battle();
  const std::string console = _h5_console();
  // The text is also empty when an earlier check had already failed; either way the menu check
  // below would lack a verified NPC.
  if (console.empty()) return;  // no NPC
  _h5_abas();
  const std::string looks = _h5_looks();
  const std::string menu = _h5_menu();
  _h5_menu_na_tela();
  _h5_icones_e_outfit();
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M11_5 cores=%s %s %s %s menu_mob=%s", cores.c_str(), battle.c_str(),
                              console.c_str(), looks.c_str(), menu.c_str()));
  eng::print_line("BOT_OK fase 220 (M11.5)");
  if (!tem_tela()) return _h5_ir(4);
  // The monster hurt in front of the hero, for the menu's picture.
  Criatura& c = m.bots->world_mobs[size_t(_h5_mob)];
  const eng::Vec2i g = MapaVesk::world_to_grid(_h5_frente(FRENTE_FOTO), m.player_grid.z);
  c.grid = m.mapa->find_nearest_walkable({g.x, g.y, m.player_grid.z}, 2);
  if (BonecoVesk* b = _boneco_de(c.node.get())) {
    // Rounded up: 27 max_hp times 0.4 is 10.8, shown as 11. The value goes into c.hp too, because
    // the picture step sets the bar from there again.
    c.hp = int(std::ceil(float(b->max_hp) * 0.4f));
    b->set_hp(c.hp);
  }
  if (c.node) c.node->set_posicao(MapaVesk::grid_to_world(c.grid.x, c.grid.y, c.grid.z));
  m.hud_classico->console->recolher(false);
  m.hud_classico->battle->recolher(false);
  _h5_ir(2);
}

std::string BotTeste::_h5_barra() {
  Criatura& c = m.bots->world_mobs[size_t(_h5_mob)];
  BonecoVesk* b = _boneco_de(c.node.get());
  std::array<eng::Color, 4> lidas{};
  if (b) {
    c.hp = b->max_hp;
    b->set_hp(b->max_hp);
    for (size_t i = 0; i < FRACOES.size(); ++i) {
      // Rounding up keeps at least 1 hp in the lowest band: with 27 max_hp the four readings are
      // taken at 27, 17, 11 and 3.
      b->set_hp(int(std::ceil(float(b->max_hp) * FRACOES[i])));
      lidas[i] = b->cor_barra_hp();
    }
    b->set_hp(b->max_hp);
  }
  std::vector<std::string> hex;
  for (size_t i = 0; i < lidas.size(); ++i) {
    hex.push_back(ConsoleAbas::hex(lidas[i]));
    _ok(cor_igual(lidas[i], BonecoVesk::HP_CORES[i]),
        eng::format("Barra a %d%% com cor %s (esperado %s)", int(std::lround(FRACOES[i] * 100.0f)), hex.back().c_str(),
                    ConsoleAbas::hex(BonecoVesk::HP_CORES[i]).c_str()));
  }
  const auto& [verde, amarelo, laranja, vermelho] = lidas;
  // The comparison above relies on the HP_CORES table; this one tests the hues themselves, so a
  // swapped table is caught too. For red, r must exceed three times g: 0.8 against 0.2 passes, 0.8
  // against 0.3 does not.
  const bool em_ordem = verde.g > verde.r && vermelho.r > 3.0f * vermelho.g && amarelo.r > 0.8f &&
                        amarelo.g > 0.7f && laranja.r > 1.5f * laranja.g && laranja.g > 0.3f;
  _ok(em_ordem, "Cores fora da ordem verde/amarelo/laranja/vermelho: " + texto_lista(hex));
  return texto_lista(hex);
}

std::string BotTeste::_h5_battle() {
  BattleList& bl = *m.hud_classico->battle;
  Criatura& c = m.bots->world_mobs[size_t(_h5_mob)];
  const eng::Vec3i h = m.player_grid;
  // Row numbers may change with atualizar(), so the row is looked up afresh each time; -1 means
  // the monster is not listed.
  const auto linha_do_monstro = [&bl, this] {
    for (size_t k = 0; k < bl.entradas.size(); ++k)
      if (bl.entradas[k].tipo == "mob" && bl.entradas[k].idx == _h5_mob) return int(k);
    return -1;
  };
  const eng::Vec3i g0 = c.grid;
  bl.recolher(false);
  bl.atualizar();
  for (const BattleList::Entrada& e : bl.entradas)
    _ok(e.z == h.z, eng::format("Battle List com %s no andar %d (heroi em %d)", e.nome.c_str(), e.z, h.z));
  _ok(linha_do_monstro() >= 0, eng::format("Monstro a %d tiles fora da Battle List", distancia_grade(g0, h)));
  const int antes = int(bl.entradas.size());
  // Only the floor changes, so the monster's disappearance can be put down to the floor filter.
  // The old tile is put back before the click test.
  c.grid = {g0.x, g0.y, g0.z + 1};
  bl.atualizar();
  _ok(linha_do_monstro() < 0, "Monstro de outro andar continua na Battle List");
  const int outro_andar = int(bl.entradas.size());
  c.grid = g0;
  bl.atualizar();
  m.alvo->limpar();
  bl.clicar(linha_do_monstro());
  _ok(m.alvo->alvo_idx == _h5_mob,
      eng::format("Clique na Battle List nao marcou o alvo (%d, esperado %d)", m.alvo->alvo_idx, _h5_mob));
  std::map<std::string, int> tipos;
  for (const BattleList::Entrada& e : bl.entradas) ++tipos[e.tipo];
  return eng::format("battle=%d(%s) outro_andar=%d", antes, texto_contagens(tipos).c_str(), outro_andar);
}

// Produces one event of each kind first (a hit dealt, a hit taken, loot, NPC talk, bot talk) and
// then reads the three tabs to see where the lines landed. Returns an empty string if no NPC
// exists or a check has failed by then.
std::string BotTeste::_h5_console() {
  BotsVida& bv = *m.bots;
  ConsoleAbas& con = *m.hud_classico->console;
  const size_t srv0 = con.linhas_da_aba("Server Log").size();
  bv.damage_mob(_h5_mob, DANO_TESTE, m._heroi_fig, {}, "", "hit");
  if (bv.heroi_aplicar) bv.heroi_aplicar(GOLPE_TESTE, bv.world_mobs[size_t(_h5_mob)]);
  m._toast(LOOT);
  int npc = -1;
  for (size_t i = 0; i < bv.world_mobs.size() && npc < 0; ++i)
    if (bv.world_mobs[i].is_npc) npc = int(i);
  _ok(npc >= 0, "Nenhum NPC para a aba NPCs");
  if (_falhou) return "";
  m._abrir_npc(npc);
  if (m.janela_npc) {
    m.janela_npc->dizer("job");
    m.janela_npc->fechar();
  }
  bool player_falou = false;
  // The first visible bot with a figure is enough. It speaks from one unit beside the hero and is
  // put back at once, with its grid tile untouched. If none is visible, player_falou stays false
  // and its checks are skipped.
  for (BotJogador& p : bv.bot_players) {
    BonecoVesk* b = _boneco_de(p.node.get());
    if (!b || !p.node->visivel_na_arvore()) continue;
    const eng::Vec3 onde = p.node->posicao();
    p.node->set_posicao(m.player_node->global_position() + eng::Vec3(1.0f, 0.0f, 0.0f));
    b->say(FALA_PLAYER);
    p.node->set_posicao(onde);
    player_falou = true;
    break;
  }
  const std::string mob = bv.world_mobs[size_t(_h5_mob)].name;
  const std::string npc_nome = bv.world_mobs[size_t(npc)].name;
  const auto srv = con.linhas_da_aba("Server Log");
  const auto npcs = con.linhas_da_aba("NPCs");
  const auto def = con.linhas_da_aba("Default");
  _ok(srv.size() > srv0 || contem(srv, "Teste de Loot"), "Server Log nao recebeu nada");
  // The 3 in this text is DANO_TESTE written out, so the two must change together.
  _ok(contem(srv, mob + " perdeu 3 de vida"), "Dano causado fora do Server Log: " + texto_lista(ultimas(srv, 5)));
  _ok(contem(srv, "Voce perdeu") && contem(srv, "ataque de " + mob),
      "Dano recebido fora do Server Log: " + texto_lista(ultimas(srv, 5)));
  _ok(contem(srv, "Teste de Loot"), "Loot fora do Server Log");
  _ok(contem(npcs, npc_nome + ":"),
      eng::format("Fala do NPC %s fora da aba NPCs: %s", npc_nome.c_str(), texto_lista(ultimas(npcs, 3)).c_str()));
  _ok(!contem(srv, npc_nome + ":"), "Fala de NPC vazou para o Server Log");
  _ok(!contem(npcs, "Teste de Loot") && !contem(npcs, "perdeu"), "Combate/loot vazou para a aba NPCs");
  if (player_falou) {
    _ok(contem(def, FALA_PLAYER), "Fala amarela do player fora do Default");
    _ok(!contem(srv, FALA_PLAYER) && !contem(npcs, FALA_PLAYER), "Fala do player vazou para outra aba");
  }
  _ok(def.size() >= srv.size() && def.size() >= npcs.size(), "Default deveria ter tudo");
  return eng::format("srv=%d npcs=%d default=%d", int(srv.size()), int(npcs.size()), int(def.size()));
}

// Tab 1 is the Server Log and tab 2 is NPCs. The line counts are read before switching, and the
// number shown in each of the two must equal its own count; tab 0 is left showing.
void BotTeste::_h5_abas() {
  ConsoleAbas& con = *m.hud_classico->console;
  const int npcs = int(con.linhas_da_aba("NPCs").size());
  const int srv = int(con.linhas_da_aba("Server Log").size());
  con.mostrar_aba(2);
  const int vis_npcs = con.linhas_visiveis();
  con.mostrar_aba(1);
  const int vis_srv = con.linhas_visiveis();
  con.mostrar_aba(0);
  _ok(vis_npcs == npcs && vis_srv == srv,
      eng::format("Aba mostrada nao bate (NPCs %d/%d, Server %d/%d)", vis_npcs, npcs, vis_srv, srv));
}

std::string BotTeste::_h5_looks() {
  HudClassico& hc = *m.hud_classico;
  const std::string mob = m.bots->world_mobs[size_t(_h5_mob)].name;
  const std::string look_mob = hc.look({"mob", _h5_mob});
  _ok(contem(look_mob, mob) && contem(look_mob, "vida"), "Look do monstro: '" + look_mob + "'");
  const std::string item = hc.texto_item(CLUB);
  _ok(contem(item, "Club") && contem(item, "Atk:7") && contem(item, "Def:7") && contem(item, "oz"),
      "Look do Club: '" + item + "'");
  const std::string tile = hc.descrever_tile(MapaVesk::TEMPLO);
  _ok(tile.starts_with("Voce ve"), "Look do tile: '" + tile + "'");
  // look() is expected to log what it returns, so the full returned text is searched for.
  _ok(contem(hc.console->linhas_da_aba("Server Log"), look_mob), "Look nao foi para o Server Log");
  return "look='" + look_mob + "' item='" + item + "'";
}

// Expects an NPC in world_mobs, which the console check has established by now.
std::string BotTeste::_h5_menu() {
  HudClassico& hc = *m.hud_classico;
  int npc = -1;
  for (size_t i = 0; i < m.bots->world_mobs.size() && npc < 0; ++i)
    if (m.bots->world_mobs[i].is_npc) npc = int(i);
  const HudClassico::Alvo mob{"mob", _h5_mob};
  const std::vector<int> acoes = hc.acoes_para(mob, {0.0f, 0.0f});
  _ok(tem_acao(acoes, HudClassico::ATTACK) && tem_acao(acoes, HudClassico::FOLLOW) &&
          tem_acao(acoes, HudClassico::LOOK),
      "Menu do monstro sem Attack/Follow/Look");
  const std::vector<int> do_npc = hc.acoes_para({"npc", npc}, {0.0f, 0.0f});
  _ok(tem_acao(do_npc, HudClassico::USE) && !tem_acao(do_npc, HudClassico::ATTACK), "Menu do NPC errado");
  m.alvo->limpar();
  hc.executar(HudClassico::ATTACK, mob, {0.0f, 0.0f});
  _ok(m.alvo->alvo_idx == _h5_mob, "Attack do menu nao marcou o alvo");
  return texto_acoes(acoes);
}

eng::Vec3 BotTeste::_h5_frente(float metros) const {
  // The camera looks along its negative z axis. Flattening y keeps the point level with the hero:
  // (0.3, -0.8, -0.4) becomes (0.6, 0, -0.8), and 2.5 m ahead is 1.5 in x and -2 in z. The camera
  // must not point straight down, as a zero vector can't be normalized.
  eng::Vec3 dir = -m._cam->global_transform().basis[2];
  dir.y = 0.0f;
  return m.player_node->global_position() + glm::normalize(dir) * metros;
}

eng::Vec2 BotTeste::_h5_na_tela(eng::Vec3 p) const { return m._cam->unproject_position(p + eng::Vec3(0.0f, ERGUER, 0.0f)); }

void BotTeste::_h5_menu_na_tela() {
  HudClassico& hc = *m.hud_classico;
  const auto& figura = m.bots->world_mobs[size_t(_h5_mob)].node;
  bool abriu = false;
  eng::Vec2 ponto{0.0f};
  if (figura) {
    const eng::Vec3 onde = figura->posicao();
    // The figure is borrowed for a moment: placed in front of the camera, used for the menu
    // through its projected point, and returned. The menu has to open before the return, since the
    // point belongs to the temporary place.
    figura->set_posicao(_h5_frente(FRENTE_MENU));
    ponto = _h5_na_tela(figura->posicao());
    abriu = hc.abrir_menu(ponto);
    figura->set_posicao(onde);
  }
  // ATTACK among the actions tells the monster's menu from an NPC's, which lacks it.
  _ok(abriu && hc.menu->visible() && tem_acao(hc.menu_acoes, HudClassico::ATTACK),
      eng::format("Menu de contexto nao abriu sobre o monstro em (%g, %g) (acoes %s)", ponto.x, ponto.y,
                  texto_acoes(hc.menu_acoes).c_str()));
  hc.menu->hide();
}

void BotTeste::_h5_icones_e_outfit() {
  HudClassico& hc = *m.hud_classico;
  EstadoJogador& e = *m.estado;
  e.aplicar_status("poison", 3.0, 1);
  // Zeroing _cond_t and calling _process with no elapsed time refreshes the icons now, so the
  // checks can read them in this same call.
  hc._cond_t = 0.0;
  hc._process(0.0);
  _ok(m.hud && m.hud->condicao_ativa("poison") && m.hud->condicao_ativa("battle"), "Icones Poison/Battle apagados");
  _ok(m.hud && !m.hud->condicao_ativa("stun"), "Stun aceso sem status");
  // Removed straight from the list, so mudou has to be emitted by hand for listeners to learn of
  // the change.
  std::erase_if(e.status, [](const auto& s) { return s.first == "poison"; });
  e.mudou.emit();
  // The outfit window opens from the HUD's button and dresses from its own, clicked as the player
  // clicks them.
  const auto clicar = [this, &hc](const std::string& texto) {
    eng::Button* b = _achar_botao(hc._janela_outfit, texto);
    return b && _clicar(*b);
  };
  if (m.hud && m.hud->_btn_outfit && !hc._janela_outfit->visible()) _clicar(*m.hud->_btn_outfit);
  clicar("Knight");
  _ok(cor_igual(m.player_node->main_color, HudClassico::outfit_por_nome("Knight")->camisa),
      "Outfit Knight nao pintou a camisa");
  clicar("Citizen");
  clicar("Ok");
  m.alvo->limpar();
}

bool BotTeste::_h5_abrir_menu_no_monstro() {
  const Criatura& c = m.bots->world_mobs[size_t(_h5_mob)];
  if (BonecoVesk* b = _boneco_de(c.node.get())) b->set_hp(c.hp);
  m.hud_classico->battle->atualizar();
  return c.node && m.hud_classico->abrir_menu(_h5_na_tela(c.node->posicao()));
}

void BotTeste::_h5_foto_menu() {
  HudClassico& hc = *m.hud_classico;
  // Retried on every call after 0.3 s until the menu shows; the picture waits until 0.8 s, leaving
  // time for it to be drawn.
  if (_timer > ANTES_DO_MENU_S && !hc.menu->visible()) _h5_abrir_menu_no_monstro();
  if (_timer < ESPERA_MENU_S) return;
  const std::string nome = "menu_contexto" + _sufixo_perfil() + ".png";
  if (_salvar_prova("M11_5", nome)) eng::print_line("PROVA_M11_5=" + nome);
  hc.menu->hide();
  // Prepares the next picture already here, giving the window step 3's 0.5 s to be laid out and
  // drawn.
  hc.escolher_outfit("Mage");
  hc._janela_outfit->show();
  hc.console->mostrar_aba(1);
  _h5_ir(3);
}

void BotTeste::_h5_foto_outfit() {
  if (_timer < ESPERA_OUTFIT_S) return;
  HudClassico& hc = *m.hud_classico;
  const std::string nome = "outfit" + _sufixo_perfil() + ".png";
  if (_salvar_prova("M11_5", nome)) eng::print_line("PROVA_M11_5=" + nome);
  hc.escolher_outfit("Citizen");
  hc._janela_outfit->hide();
  _h5_ir(4);
}
