// Phase 230: magic fields (definitions, places, drawing, routes, harm to the hero and to a
// simulated player), readable signs and books, and nested containers with their window and save;
// the photo tour of a display is in bot_teste_campos_fotos.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "src/combat/bots_vida.h"
#include "src/combat/figura_combate.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/painel_inventario.h"
#include "src/quests/mundo_interativo.h"
#include "src/scenery/cenario_vesk.h"
#include "src/scenery/desenho_vesk.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

namespace {

// The hero steps onto this tile, the drawing and route checks look at it and a simulated player is
// pushed onto it, so the map must hold a field here on a tile that can be walked on. VISTA_COVIL
// lies five tiles away on the same floor.
constexpr eng::Vec3i FOGO{32183, 32209, 9};
constexpr eng::Vec3i VISTA_COVIL{32183, 32214, 9};
constexpr eng::Vec3i VENENO{32061, 32077, 11};
constexpr eng::Vec3i ENERGIA{32116, 32056, 12};
// The map needs no field of its own here: _m11_4_rota lays a fire on this tile for its check and
// takes it off again.
constexpr eng::Vec3i FOGO_TEMPORARIO{32141, 32140, 7};
constexpr eng::Vec3i PLACA{32108, 32207, 7};
constexpr eng::Vec3i LIVRO{32070, 32224, 7};
constexpr int BACKPACK = 1988, BAG = 1987, POCAO = 8704, ENCHIMENTO = 2120;
// A piece that never stacks, to fill a container.
constexpr int PECA_SOLTA = 2412;

std::string texto_dict(const eng::Dict& d) { return eng::json::write(eng::Variant(d)); }

// Absolute tolerance of 0.01, enough for intervals in seconds read from JSON as floating point.
bool perto(double a, double b) { return std::abs(a - b) <= 0.01; }

// The pointer goes straight into the state's own list and is null when the condition is absent.
// Read it before tick_status or _m11_4_curar runs, since both can drop the entry it points to.
const EstadoJogador::Condicao* condicao(const EstadoJogador& e, std::string_view nome) {
  for (const auto& [n, c] : e.status)
    if (n == nome) return &c;
  return nullptr;
}

// Every geometry node under a node, at any depth.
void geometrias(eng::Node* no, std::vector<eng::GeometryInstance3D*>& saida) {
  // The starting node itself is not tested, only what hangs below it. The descent also goes
  // through geometry nodes, so one that is the child of another is still found.
  for (const auto& c : no->children()) {
    if (auto* g = dynamic_cast<eng::GeometryInstance3D*>(c.get())) saida.push_back(g);
    geometrias(c.get(), saida);
  }
}

}  // namespace

// The first call runs every check in one go, and a failed one ends the call before anything is
// concluded. With a display, _w_etapa then becomes 1 and each later call goes to the photo tour,
// which restores the hero and concludes the phase itself.
void BotTeste::_fase_m11_4() {
  if (_w_etapa > 0) {
    _m11_4_foto();
    return;
  }
  // The order matters: drawing, route and hero checks leave their measures in _w_ fields, and
  // _m11_4_bot, the last, joins them into _w_info. The short circuit keeps a later check from
  // running on a state that an earlier one left half done.
  if (!_m11_4_campos() || !_m11_4_desenho() || !_m11_4_rota() || !_m11_4_heroi() || !_m11_4_bot()) return;
  eng::print_line("BOT_STEP_M11_4a " + _w_info);
  if (!_m11_4_leitura() || !_m11_4_containers()) return;
  eng::print_line("BOT_STEP_M11_4 " + _w_info + " | " + _w_info2);
  eng::print_line("BOT_OK fase 230 (M11.4)");
  // The backpack is not restored here on purpose: the first picture shows the Bag that
  // _m11_4_janela left open, so _w_restaurar waits for the second stage of the tour.
  if (tem_tela()) {
    _w_etapa = 1;
    _timer = 0.0;
    return;
  }
  _w_restaurar();
  _concluir(230);
}

bool BotTeste::_m11_4_campos() {
  MundoInterativo* mi = m.mundo;
  _ok(mi != nullptr, "MundoInterativo nao montado");
  if (_falhou) return false;
  const eng::Dict fogo = mi->campo_def(1492), veneno = mi->campo_def(1496), energia = mi->campo_def(1495);
  // These numbers are the ones _m11_4_heroi later measures: 20 lost on entering, then 7 ticks of
  // 10 damage, one each 10 seconds.
  _ok(fogo.get_string("tipo") == "fire" && fogo.get_int("inicial") == 20 && fogo.get_int("dano") == 10 &&
          fogo.get_int("count") == 7 && perto(fogo.get_float("intervalo"), 10.0),
      "Fire field 1492 errado: " + texto_dict(fogo));
  // Here dano is the whole amount the poison deals, 100, and start is the size of its first tick,
  // 5. The fire's dano is the damage of one tick instead.
  _ok(veneno.get_string("tipo") == "poison" && veneno.get_int("start") == 5 && veneno.get_int("dano") == 100 &&
          veneno.get_bool("fere") && veneno.get_float("intervalo") <= 5.0,
      "Poison 1496 errado: " + texto_dict(veneno));
  _ok(energia.get_string("tipo") == "energy" && energia.get_int("inicial") == 30 && energia.get_int("dano") == 25,
      "Energy 1495 errado: " + texto_dict(energia));
  const eng::Dict brasa = mi->campo_def(1494), searing = mi->campo_def(1506);
  // The test for an empty definition is needed because an unknown id would also read as not
  // hurting, and the check would pass without any definition loaded.
  _ok(!brasa.empty() && !brasa.get_bool("fere"), "Brasa 1494 deveria ser so visual");
  _ok(!searing.empty() && searing.get_int("inicial") == 0 && !searing.get_bool("fere"),
      "Searing fire 1506 devia ser so visual");
  MapaVesk& mapa = *m.mapa;
  // Ties the definitions to the map: the hero checks step on these three tiles and expect the
  // damage of exactly these ids.
  _ok(mapa.campo_no_tile(FOGO.x, FOGO.y, FOGO.z) == 1492 && mapa.campo_no_tile(VENENO.x, VENENO.y, VENENO.z) == 1496 &&
          mapa.campo_no_tile(ENERGIA.x, ENERGIA.y, ENERGIA.z) == 1495,
      "Campos fora do lugar no mapa");
  return !_falhou;
}

bool BotTeste::_m11_4_desenho() {
  MapaVesk& mapa = *m.mapa;
  // The hero goes near the fire first, because the check needs the chunk that holds it to be built
  // and listed in _chunk_nodes.
  m.teleport_player(VISTA_COVIL);
  const ChunkKey chave{MapaVesk::floor_div(FOGO.x, MapaVesk::CHUNK_SIZE), MapaVesk::floor_div(FOGO.y, MapaVesk::CHUNK_SIZE),
                       FOGO.z};
  auto it = mapa._chunk_nodes.find(chave);
  auto* no = it != mapa._chunk_nodes.end() ? dynamic_cast<eng::Node*>(it->second) : nullptr;
  _ok(no != nullptr, "Chunk do covil " + texto_tile({chave.cx, chave.cy, chave.z}) + " nao montou");
  if (_falhou) return false;
  // Without scenery the material is null, the loop below then skips every node, and the count of 0
  // surfaces fails the check.
  const auto material = m._cenario ? m._cenario->pecas().campo_material() : nullptr;
  int superficies = 0, fora = 0;
  size_t triangulos = 0;
  std::vector<eng::GeometryInstance3D*> nos;
  geometrias(no, nos);
  for (eng::GeometryInstance3D* g : nos) {
    std::shared_ptr<eng::Mesh> malha;
    std::function<std::shared_ptr<eng::Material>(size_t)> mat_de;
    if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(g)) {
      malha = mi->mesh();
      // Both lambdas answer the same question, which material a surface is really drawn with, so
      // the loop below need not know the kind of node.
      mat_de = [mi](size_t s) { return mi->active_material(s); };
    } else if (auto* mm = dynamic_cast<eng::MultiMeshInstance3D*>(g); mm && mm->multimesh()) {
      malha = mm->multimesh()->mesh();
      // An override on the node wins over the material of the mesh. The lambda copies malha, so
      // malha has to be assigned before it is created.
      mat_de = [mm, malha](size_t s) { return mm->material_override ? mm->material_override : malha->surface_material(s); };
    }
    if (!malha || !material) continue;
    for (size_t s = 0; s < malha->surface_count(); ++s) {
      // Compares pointers, not looks: only surfaces that share the one field material object count
      // as fields.
      if (mat_de(s) != material) continue;
      if (g->name() == "Campos" && g->cast_shadow == eng::GeometryInstance3D::ShadowCasting::Off) {
        ++superficies;
        triangulos += DesenhoVesk::_surf_tris(*malha, s);
      } else {
        ++fora;
      }
    }
  }
  // All fields of the chunk must be joined in a single surface of one shadowless node. A second
  // surface, or the material on any other node, means the joining broke.
  _ok(superficies == 1 && fora == 0,
      eng::format("Campos do covil: %d superficies na malha Campos (sem sombra), %d em outro lugar (esperado 1 e 0)",
                  superficies, fora));
  _w_sup = superficies;
  _w_tri = int(triangulos);
  return !_falhou;
}

// Proves two things for a field between two free tiles: the route goes around it, and it is the
// field's cost that makes it do so. The second part repeats the search with the field definitions
// taken away.
bool BotTeste::_m11_4_rota() {
  MapaVesk& mapa = *m.mapa;
  // A tile without items has no stored list yet.
  std::optional<eng::Array> itens;
  if (auto t = mapa.get_tile(FOGO_TEMPORARIO.x, FOGO_TEMPORARIO.y, FOGO_TEMPORARIO.z)) {
    // The list is stored in the tile before it is fetched, so that itens shares the tile's own
    // array. The push_back then reaches the map, and the pop_back after the loops undoes it.
    if (!t->has("items")) t->set("items", eng::Array());
    itens = t->get_array("items");
    itens->push_back(1492);
  }
  int desvios = 0, cruzaria = 0;
  const eng::Vec3i tiles[] = {{32137, 32107, 11}, {32128, 32061, 12}, FOGO, FOGO_TEMPORARIO};
  auto livre = [&](eng::Vec3i t) { return mapa.is_walkable(t.x, t.y, t.z) && !mapa.campo_perigoso(t.x, t.y, t.z); };
  // Tiles that hold no dangerous field or cannot be walked on are skipped without failing. One
  // good tile among the four is enough for the final check.
  for (eng::Vec3i f : tiles) {
    if (!mapa.campo_perigoso(f.x, f.y, f.z) || !mapa.is_walkable(f.x, f.y, f.z)) continue;
    // Tries the crossing along x and then along y. For FOGO the first goes from 32182,32209 to
    // 32184,32209, with the fire in the middle.
    for (eng::Vec2i eixo : {eng::Vec2i{1, 0}, eng::Vec2i{0, 1}}) {
      const eng::Vec3i a{f.x - eixo.x, f.y - eixo.y, f.z}, b{f.x + eixo.x, f.y + eixo.y, f.z};
      if (!livre(a) || !livre(b)) continue;
      auto passa = [&](const MapaVesk::Rota& r) { return std::find(r.begin(), r.end(), eng::Vec2i{f.x, f.y}) != r.end(); };
      const MapaVesk::Rota rota = mapa.find_path({a.x, a.y}, {b.x, b.y}, f.z);
      // A route of fewer than two steps is no detour, and one that enters the field is not counted
      // either, so both leave the counters alone.
      if (rota.size() < 2 || passa(rota)) continue;
      ++desvios;
      // clear() follows the move because a moved-from container may hold anything. The table has
      // to come back before the next turn, where campo_perigoso needs it again.
      auto tabela = std::move(mapa.campos_def);
      mapa.campos_def.clear();
      const MapaVesk::Rota sem_custo = mapa.find_path({a.x, a.y}, {b.x, b.y}, f.z);
      mapa.campos_def = std::move(tabela);
      // Without field costs the straight way is two steps, the field tile and then the far side.
      // Size 2 together with passa proves that the field alone caused the detour.
      if (sem_custo.size() == 2 && passa(sem_custo)) ++cruzaria;
    }
  }
  if (itens) itens->pop_back();
  _ok(desvios >= 1 && cruzaria >= 1,
      eng::format("Rota nao desviou dos campos (desvios %d, sem custo cruzaria %d)", desvios, cruzaria));
  _w_desvios = desvios;
  return !_falhou;
}

// Runs before each field is entered, so that a condition or loss left by the previous one cannot
// mix with the next measurement. The signal comes last, so listeners see the healed state.
void BotTeste::_m11_4_curar() {
  m.estado->status.clear();
  m.estado->hp = m.estado->max_hp;
  m.estado->mudou.emit();
}

// Zeroes the HUD's _cond_t and runs one _process with no time passed, so that the panel can be
// asked about the icon within this same call, with no wait for later frames.
bool BotTeste::_m11_4_icone(const char* condicao) {
  m.hud_classico->_cond_t = 0.0;
  m.hud_classico->_process(0.0);
  return m.hud && m.hud->condicao_ativa(condicao);
}

bool BotTeste::_m11_4_heroi() {
  EstadoJogador& e = *m.estado;
  _m11_4_curar();
  const eng::Dict passo = _pisar_campo(FOGO);
  _ok(passo.get_bool("ok"), "Heroi nao pisou no fogo: " + texto_dict(passo));
  if (_falhou) return false;
  const int perdeu = int(passo.get_int("perdeu"));
  _ok(perdeu == 20, eng::format("Fogo tirou %d (esperado 20)", perdeu));
  // The interval is read here, before the ticks below consume the condition and make the pointer
  // useless.
  const EstadoJogador::Condicao* burn = condicao(e, "burn");
  _ok(burn && perto(burn->intervalo, 10.0), "Sem Burn de 10 s depois do fogo");
  _ok(_m11_4_icone("burn"), "Icone Burn apagado no painel");
  const std::vector<std::string> log = m.hud_classico->console->linhas_da_aba("Server Log");
  // The failure text shows at most the last four log lines. The min keeps the range inside a log
  // that has fewer.
  _ok(std::find(log.begin(), log.end(), "Voce perdeu 20 de vida por um campo de fogo.") != log.end(),
      "Server Log sem a linha do campo: " + texto_lista({log.end() - std::min<size_t>(4, log.size()), log.end()}));
  // A little more than the 10 second interval, so exactly one tick is due. Comparing the whole
  // list also proves that no other condition ticked.
  const auto primeiro = e.tick_status(10.05);
  _ok(primeiro == std::vector<std::pair<std::string, int>>{{"burn", 10}}, "Tick do Burn errado: " + _m11_4_ticks(primeiro));
  int ticks = int(primeiro.size());
  // Eight more rounds of 10 seconds for the six ticks still due: 1 + 6 makes 7, and the spare
  // rounds show that Burn ends there and is removed.
  for (int i = 0; i < 8; ++i)
    for (const auto& t : e.tick_status(10.0)) ticks += t.first == "burn" ? 1 : 0;
  _ok(ticks == 7 && !e.tem_status("burn"), eng::format("Burn deu %d ticks (esperado 7)", ticks));
  const std::string look = m.hud_classico->descrever_tile(FOGO);
  _ok(look.find("Fire Field") != std::string::npos && look.find("20") != std::string::npos,
      "Look do campo sem nome/dano: " + look);
  _w_fogo = perdeu;
  if (_falhou) return false;
  return _m11_4_veneno() && _m11_4_energia();
}

// Poison takes nothing on the step itself. It only starts a condition with a total of 100, which
// the ticks must then hand out completely.
bool BotTeste::_m11_4_veneno() {
  EstadoJogador& e = *m.estado;
  _m11_4_curar();
  const eng::Dict passo = _pisar_campo(VENENO);
  const EstadoJogador::Condicao* veneno = condicao(e, "poison");
  std::string status;
  for (const auto& [n, c] : e.status) status += (status.empty() ? "" : ",") + n + ":" + std::to_string(c.total);
  _ok(passo.get_bool("ok") && passo.get_int("perdeu") == 0 && veneno && veneno->total == 100,
      "Veneno errado: " + texto_dict(passo) + " status=" + status);
  if (_falhou) return false;
  _ok(_m11_4_icone("poison"), "Icone Poison apagado");
  const auto primeiro = e.tick_status(5.05);
  _ok(primeiro == std::vector<std::pair<std::string, int>>{{"poison", 5}}, "Tick do veneno errado: " + _m11_4_ticks(primeiro));
  int soma = 0;
  for (const auto& t : primeiro) soma += t.second;
  // The first tick gave 5, so 95 must come from these rounds. Sixty of them are 300 seconds, long
  // enough for the poison to end, and any tick beyond the total would push the sum over 100.
  for (int i = 0; i < 60; ++i)
    for (const auto& t : e.tick_status(5.0)) soma += t.first == "poison" ? t.second : 0;
  _ok(soma == 100 && !e.tem_status("poison"), eng::format("Veneno somou %d (esperado 100)", soma));
  return !_falhou;
}

bool BotTeste::_m11_4_energia() {
  _m11_4_curar();
  const eng::Dict passo = _pisar_campo(ENERGIA);
  // The icon is asked for before the second _m11_4_curar, which clears the condition it stands
  // for.
  const bool icone = _m11_4_icone("energy");
  _ok(passo.get_bool("ok") && passo.get_int("perdeu") == 30 && m.estado->tem_status("energy") && icone,
      "Energia errada: " + texto_dict(passo));
  _w_energia = int(passo.get_int("perdeu"));
  _m11_4_curar();
  return !_falhou;
}

// Borrows the first simulated player: its tile, life and figure position are saved, it is pushed
// into the fire with full life, and then it is put back.
bool BotTeste::_m11_4_bot() {
  BotsVida& bv = *m.bots;
  _ok(!bv.bot_players.empty(), eng::format("Bot no fogo: grid %s hp %d/%d", texto_tile({0, 0, -99}).c_str(), 0, 0));
  if (_falhou) return false;
  BotJogador& bp = bv.bot_players[0];
  const eng::Vec3i antes = bp.grid;
  const eng::Vec3 pos = bp.node ? bp.node->posicao() : eng::Vec3(0.0f);
  const int hp = bp.hp;
  const int feridos = m.mundo->stats["bots_feridos"];
  bp.grid = _vizinho_livre(*m.mapa, FOGO);
  bp.hp = bp.max_hp;
  // Uses the step that moves simulated players rather than setting the tile, so that the damage on
  // entering is tested too. From full life the loss must be 20, the same as the hero's, and the
  // count of hurt players must rise by one.
  bv._move_actor_step(bp, {FOGO.x, FOGO.y});
  const int perdeu = bp.max_hp - bp.hp;
  _ok(bp.grid == FOGO && perdeu == 20 && m.mundo->stats["bots_feridos"] == feridos + 1,
      eng::format("Bot no fogo: grid %s hp %d/%d", texto_tile(bp.grid).c_str(), bp.hp, bp.max_hp));
  bp.grid = antes;
  bp.hp = hp;
  if (bp.node) {
    bp.node->set_posicao(pos);
    bp.node->set_hp(bp.max_hp, bp.max_hp);
  }
  // The Burn and poison figures are fixed text, because the checks above already demand exactly
  // these values. The others are the measured ones.
  _w_info = eng::format("campos=%d sup_campo=%d tri_campo=%d desvios=%d fogo=-%d burn=7x10 veneno=100 energia=-%d bot=-%d",
                        int(m.mundo->campos.size()), _w_sup, _w_tri, _w_desvios, _w_fogo, _w_energia, perdeu);
  return !_falhou;
}

// Writes the ticks as a list of pairs for failure texts, for instance [("burn", 10)], or [] when
// nothing ticked.
std::string BotTeste::_m11_4_ticks(const std::vector<std::pair<std::string, int>>& ticks) {
  std::string r = "[";
  for (size_t i = 0; i < ticks.size(); ++i) r += eng::format("%s(\"%s\", %d)", i ? ", " : "", ticks[i].first.c_str(), ticks[i].second);
  return r + "]";
}

// Puts the hero on a free neighbour and makes one real step onto the field. The result holds ok,
// the life lost in perdeu and the starting tile, or a reason in motivo when no neighbour is free.
// The photo tour uses it too.
eng::Dict BotTeste::_pisar_campo(eng::Vec3i f) {
  const eng::Vec3i de = _vizinho_livre(*m.mapa, f);
  if (de.z == -99) return {{"ok", false}, {"perdeu", 0}, {"motivo", "sem vizinho"}};
  m.teleport_player(de);
  // The step is worked out from the tile the hero really reached, and the life is read after the
  // teleport, so that only the step and _tick_pe count as loss.
  const eng::Vec3i chegou = m.player_grid;
  const int hp = m.estado->hp;
  const bool andou = m._try_step_player(f.x - chegou.x, f.y - chegou.y);
  // The figure is set on the tile at once, without waiting for a walk over several frames, so
  // _tick_pe runs with figure and grid on the same tile.
  if (m.player_node) m.player_node->set_position(MapaVesk::grid_to_world(f.x, f.y, f.z));
  m._tick_pe();
  return {{"ok", andou && m.player_grid == f}, {"perdeu", hp - m.estado->hp}, {"de", texto_tile(chegou)}};
}

bool BotTeste::_m11_4_leitura() {
  MundoInterativo& mi = *m.mundo;
  const eng::Dict arquivo = eng::json::read_object_file("res://" + std::string(MundoInterativo::LEITURA_JSON)).value_or(eng::Dict());
  const eng::Dict textos = arquivo.get_dict("textos");
  std::vector<std::string> falhas;
  for (const auto& [chave, texto] : textos) {
    eng::Vec3i t{0, 0, -99};
    // Keys have the form x,y,z, so "32108,32207,7" is the tile of PLACA. A key that does not give
    // three numbers is a failure by itself, and its tile is never looked up.
    const bool lido = std::sscanf(chave.c_str(), "%d,%d,%d", &t.x, &t.y, &t.z) == 3;
    if (!lido || mi.legivel_em(t) == 0 || mi.texto_em(t) != texto.to_string()) falhas.push_back(chave);
  }
  _ok(falhas.empty(), "Textos sem placa/livro no tile: " + texto_lista(falhas));
  _w_textos = int(textos.size());
  return _m11_4_placa() && _m11_4_livro();
}

// A sign can be read from afar, unlike the book in _m11_4_livro. It is read directly, then
// described by a look, then read through the context menu.
bool BotTeste::_m11_4_placa() {
  MundoInterativo& mi = *m.mundo;
  HudClassico& hc = *m.hud_classico;
  m.teleport_player(TEMPLO);
  const int antes = mi.stats["leituras"];
  const std::string texto = mi.ler(PLACA);
  _ok(texto.find("Ozu") != std::string::npos && mi.leitura_aberta() && mi.stats["leituras"] == antes + 1,
      "Placa do Ozu nao leu de longe: '" + texto + "'");
  const std::vector<std::string> log = hc.console->linhas_da_aba("Server Log");
  _ok(!log.empty() && log.back().find("Loja do Ozu") != std::string::npos, "Leitura fora do Server Log");
  // The window has to be closed here, or the check after the menu's Read would find it open
  // already and prove nothing.
  mi.fechar_leitura();
  const std::string look = hc.descrever_tile(PLACA);
  _ok(look.find("Nela esta escrito") != std::string::npos && look.find("Ozu") != std::string::npos,
      "Look da placa sem o texto: " + look);
  const HudClassico::Alvo alvo{"tile", -1, PLACA};
  const eng::Vec2 tela = m._cam ? m._cam->unproject_position(MapaVesk::grid_to_world(PLACA.x, PLACA.y, PLACA.z)) : eng::Vec2(0.0f);
  const std::vector<int> acoes = hc.acoes_para(alvo, tela);
  std::string lista;
  for (int a : acoes) lista += (lista.empty() ? "" : ", ") + std::to_string(a);
  _ok(std::find(acoes.begin(), acoes.end(), int(HudClassico::READ)) != acoes.end(), "Menu da placa sem Read: [" + lista + "]");
  hc.executar(HudClassico::READ, alvo, tela);
  // Exactly two readings since the start: the direct one and the menu's. The look in between must
  // not have counted as one.
  _ok(mi.leitura_aberta() && mi.stats["leituras"] == antes + 2, "Read do menu nao abriu a placa");
  mi.fechar_leitura();
  return !_falhou;
}

bool BotTeste::_m11_4_livro() {
  MundoInterativo& mi = *m.mundo;
  MapaVesk& mapa = *m.mapa;
  const eng::Vec3i ao_lado = mapa.find_nearest_walkable(LIVRO, 1);
  std::optional<eng::Vec3i> inicio;
  // Searches square rings from 3 to 6 tiles around the book's neighbour, nearest ring first, and
  // stops at the first tile with a path. Starting at 3 keeps the hero out of reach of the book.
  for (int r = 3; r <= 6 && !inicio; ++r)
    for (int dx = -r; dx <= r && !inicio; ++dx)
      for (int dy = -r; dy <= r && !inicio; ++dy) {
        // Keeps only the border of the ring: for r = 3 the offset 3,1 is tried, while 2,1 lies
        // inside and is skipped.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const eng::Vec3i t{ao_lado.x + dx, ao_lado.y + dy, ao_lado.z};
        if (mapa.is_walkable(t.x, t.y, t.z) && !mapa.find_path({t.x, t.y}, {ao_lado.x, ao_lado.y}, t.z, 160, true).empty())
          inicio = t;
      }
  _ok(inicio.has_value(), "Nenhum ponto com caminho ate o livro (ao lado " + texto_tile(ao_lado) + ")");
  if (_falhou) return false;
  m.teleport_player(*inicio);
  const std::string longe = mi.ler(LIVRO);
  // From a distance the call returns no text. It starts a walk and remembers the book in
  // _pendente.
  _ok(longe.empty() && !m._walk_path.empty() && mi._pendente == LIVRO,
      "Livro longe deveria mandar andar ate ele (de " + texto_tile(*inicio) + ")");
  // The teleport stands in for the walk, and _tick_pendente is called by hand because no frame
  // passes between these lines. It must find the hero beside the book and finish the pending
  // reading.
  m.teleport_player(ao_lado);
  mi._tick_pendente(0.1);
  _ok(mi.ultimo_texto.starts_with("Cronicas de Brannholm") && mi.leitura_aberta(),
      "Livro nao leu ao chegar: '" + mi.ultimo_texto.substr(0, 30) + "'");
  mi.fechar_leitura();
  return !_falhou;
}

bool BotTeste::_m11_4_containers() {
  EstadoJogador& e = *m.estado;
  // A deep copy is needed because nested item lists are shared, not copied, when an entry is
  // copied. The flag tells _w_restaurar that there is something to put back.
  _w_bkp = e.mochila.duplicate(true);
  _w_tem_bkp = true;
  e.mochila.clear();
  const bool coube = e.adicionar(BACKPACK, 1) == 0 && e.adicionar(BAG, 1) == 0 && e.adicionar(POCAO, 3) == 0;
  _ok(coube, "Nao coube backpack/bag/pocoes");
  if (_falhou) return false;
  auto itens_de = [](const eng::Variant& v) { return v.to_dict().get_array("itens"); };
  const bool listas = e.mochila.size() >= 2 && e.mochila[0].to_dict().has("itens") && e.mochila[1].to_dict().has("itens");
  _ok(listas && e.capacidade_container(BACKPACK) == 20 && e.capacidade_container(BAG) == 8, "Backpack/Bag sem lista de itens");
  if (_falhou) return false;
  const eng::Array backpack = itens_de(e.mochila[0]);
  // Backpack, Bag and potions hold slots 0, 1 and 2. Once the Bag leaves, the potions move up to
  // slot 1, which is why the next move uses index 1 again.
  _ok(e.mover(e.mochila, 1, backpack, 20), "Bag nao entrou na Backpack");
  if (_falhou) return false;
  const eng::Array bag = itens_de(backpack[0]);
  _ok(e.mover(e.mochila, 1, bag, 8), "Pocoes nao entraram na Bag");
  _ok(e.mochila.size() == 1 && backpack.size() == 1 && bag.size() == 1, "Arvore errada: " + eng::json::write(eng::Variant(e.mochila)));
  if (_falhou) return false;
  // A container inside itself, directly or through another one, would make a tree without end for
  // the code that weighs and counts nested items.
  _ok(!e.mover(backpack, 0, bag, 8), "Bag entrou nela mesma");
  _ok(!e.mover(e.mochila, 0, bag, 8), "Backpack entrou na Bag de dentro dela");
  const double peso = e.peso_lista(e.mochila), esperado = e._peso(BACKPACK) + e._peso(BAG) + 3 * e._peso(POCAO);
  _ok(std::abs(peso - esperado) <= 0.01, eng::format("Peso aninhado %.2f (esperado %.2f)", peso, esperado));
  const bool contou = e.contar(POCAO) == 3 && e.remover(POCAO, 1) && e.contar(POCAO) == 2;
  _ok(contou, "Contar/remover de dentro da bag falhou");
  if (_falhou) return false;
  // The Backpack holds one slot, so this fills the rest. The entries are pushed straight into the
  // list, because adicionar could place them in the nested containers.
  for (int i = 0; i < EstadoJogador::MOCHILA_SLOTS - 1; ++i) e.mochila.push_back(e.entrada_nova(ENCHIMENTO, 1));
  _ok(e.adicionar(ids_itens::OURO, 50) == 0 && e.contar(ids_itens::OURO) == 50 && int(e.mochila.size()) == EstadoJogador::MOCHILA_SLOTS,
      "Ouro com a mochila cheia nao foi para a bag");
  // The main list is full, and the containers offer 20 + 8 = 28 slots. The Bag, the potions and
  // the gold take three of them, which leaves 25.
  _ok(e.vagas() == 25, eng::format("Vagas %d (esperado 25)", e.vagas()));
  _w_peso = peso;
  // The order is fixed: the full Bag check takes its filling out again, the window check needs the
  // tree intact, and the save check writes that same tree to disk.
  return !_falhou && _m11_4_bag_cheia(bag) && _m11_4_janela() && _m11_4_save();
}

// A Bag filled to its slots with pieces that do not stack refuses one more entry, and neither
// list changes; the filling goes again after.
bool BotTeste::_m11_4_bag_cheia(eng::Array bag) {
  EstadoJogador& e = *m.estado;
  const int cap = e.capacidade_container(BAG);
  const size_t antes = bag.size(), fora = e.mochila.size();
  while (int(bag.size()) < cap) bag.push_back(e.entrada_nova(PECA_SOLTA, 1));
  const bool recusou = !e.mover(e.mochila, int(fora) - 1, bag, cap) && e.mochila.size() == fora && int(bag.size()) == cap;
  _ok(recusou, eng::format("Bag cheia aceitou mais um item (%d de %d)", int(bag.size()), cap));
  while (bag.size() > antes) bag.erase_at(bag.size() - 1);
  return !_falhou;
}

bool BotTeste::_m11_4_janela() {
  PainelInventario& inv = *m.inv;
  // alternar switches the window both ways, so it is called only when the window is closed.
  if (!inv.visible()) inv.alternar();
  // The lists were edited in place above: the state tells the window, as its own edits do.
  m.estado->mudou.emit();
  // Containers open from their slots and the way back from its button, clicked as the player
  // clicks them: the Backpack is the first slot of the backpack, the Bag the first of the Backpack.
  const auto clicar_primeiro = [](eng::Node* grade) {
    auto* b = grade && grade->child_count() > 0 ? dynamic_cast<eng::Button*>(grade->child(0)) : nullptr;
    return b && _clicar(*b);
  };
  const bool abriu = clicar_primeiro(inv._bolsa);
  _ok(abriu && inv.janela_container_visivel() && inv.caminho_aberto() == "Mochila > Backpack",
      "Backpack nao abriu: " + inv.caminho_aberto());
  if (_falhou) return false;
  _ok(clicar_primeiro(inv._grade_sub) && inv.caminho_aberto() == "Mochila > Backpack > Bag",
      "Bag nao abriu dentro da Backpack: " + inv.caminho_aberto());
  if (inv._btn_voltar) _clicar(*inv._btn_voltar);
  _ok(inv.caminho_aberto() == "Mochila > Backpack", "Voltar nao subiu para a Backpack");
  // Opens the Bag once more after the way back was tested, so the path reported and the first
  // picture show the deepest level.
  clicar_primeiro(inv._grade_sub);
  _w_caminho = inv.caminho_aberto();
  return !_falhou;
}

bool BotTeste::_m11_4_save() {
  _ok(m.salvar(), "Save falhou");
  if (_falhou) return false;
  // A fresh state is loaded from the file, so the nested lists can only come from what was
  // written, not from arrays shared with the live hero.
  EstadoJogador lido(m.mapa->_item_defs);
  lido.carregar(m._save_path);
  const eng::Dict primeiro = lido.mochila.empty() ? eng::Dict() : lido.mochila[0].to_dict();
  const eng::Array dentro = primeiro.get_array("itens");
  const bool aninhada = primeiro.get_int("id") == BACKPACK && !dentro.empty() && dentro[0].to_dict().has("itens") &&
                        lido.contar(POCAO) == 2 && lido.contar(ids_itens::OURO) == 50;
  _ok(aninhada, "Save perdeu a bag aninhada: " + texto_dict(primeiro));
  // Entries stored without an item list must still load: the Backpack has to gain an empty one,
  // and the gold beside it has to keep its 10 pieces.
  EstadoJogador antigo(m.mapa->_item_defs);
  const eng::Array mochila{eng::Variant(eng::Dict{{"id", BACKPACK}, {"n", 1}}), eng::Variant(eng::Dict{{"id", ids_itens::OURO}, {"n", 10}})};
  antigo.de_dict(eng::Dict{{"mochila", mochila}});
  const eng::Variant* lista = antigo.mochila.empty() ? nullptr : antigo.mochila[0].to_dict().find("itens");
  _ok(lista && lista->is_array() && lista->to_array().empty() && antigo.contar(ids_itens::OURO) == 10, "Save antigo nao carregou");
  _w_info2 = eng::format("leitura=%d textos peso_aninhado=%.1f vagas=%d caminho='%s'", _w_textos, _w_peso,
                         m.estado->vagas(), _w_caminho.c_str());
  return !_falhou;
}

void BotTeste::_w_restaurar() {
  // Makes a second call harmless: the tour calls this at its second stage and again at its end.
  if (!_w_tem_bkp) return;
  _w_tem_bkp = false;
  // The container windows close before the lists they show are emptied.
  if (m.inv) {
    m.inv->fechar_containers();
    if (m.inv->visible()) m.inv->alternar();
  }
  EstadoJogador& e = *m.estado;
  // The list is emptied and refilled in place, so anything holding the same array sees the old
  // items return. _m11_4_curar follows because its signal announces the change.
  e.mochila.clear();
  for (const eng::Variant& v : _w_bkp) e.mochila.push_back(v);
  _w_bkp = eng::Array();
  _m11_4_curar();
  m.teleport_player(TEMPLO);
}
