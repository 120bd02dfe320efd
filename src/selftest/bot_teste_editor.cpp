// Phases 1 and 2: the editor paints, saves and puts the test tile back; the classes cycle and
// each arms the hero. Phases 80 and 81: the 3 x 3 brush with undo, redo, eyedropper and
// inspector, the minimap's explored tiles, and a long route across the island.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/canvas_texture.h"
#include "engine/scene/input_event.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/hud/editor_admin.h"
#include "src/hud/minimapa.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr int PISO_TESTE = 4609;
constexpr int ITEM_TESTE = 2038;
constexpr std::array<const char*, 5> CICLO_CLASSES = {"knight", "paladin", "druid", "sorcerer", "novato"};

}  // namespace

bool BotTeste::_admin_ativo() const { return m.admin && m.admin->active; }

void BotTeste::_fase_1() {
  _ok(m.mapa != nullptr, "EditorAdmin nao ativou");
  if (!m.mapa) return;
  MapaVesk& mapa = *m.mapa;
  const eng::Vec3i t = _test_tile;
  if (!_admin_ativo()) _tecla_jogador(eng::Key::F1);
  _snap_original = mapa.get_tile_snapshot(t.x, t.y, t.z);
  _ok(_admin_ativo(), "EditorAdmin nao ativou");
  if (!_admin_ativo()) return;
  EditorAdmin& ed = *m.admin;
  ed.select_tile(t);
  ed.paint_ground(PISO_TESTE);
  ed.place_item(ITEM_TESTE);
  _ok(mapa.dirty_count() >= 1, "Chunk editado nao ficou marcado como dirty");
  _ok(ed.save_map() >= 1, "Salvar mapa nao gravou arquivo");
  const eng::Variant piso = mapa.get_tile_snapshot(t.x, t.y, t.z).get("ground_id");
  _ok(piso.is_number() && piso.to_int() == PISO_TESTE, "Piso alterado nao refletiu no MapaVesk");
  // The map files get the tile back in this same frame, whatever the checks above said.
  _restaurar_tile_teste();
  _tecla_jogador(eng::Key::F1);
  _ok(!_admin_ativo(), "EditorAdmin nao fechou");
  if (_falhou) return;
  eng::print_line("BOT_STEP_1 admin_ok edit_save_restore_validado");
  _seguir(2);
}

void BotTeste::_restaurar_tile_teste() {
  MapaVesk& mapa = *m.mapa;
  const eng::Vec3i t = _test_tile;
  mapa.restore_tile_snapshot(t.x, t.y, t.z, _snap_original);
  // The restore leaves the chunk clean, so it is marked by hand to be written again.
  const ChunkKey chave = MapaVesk::chunk_of(t.x, t.y, t.z);
  if (std::find(mapa._dirty_chunks.begin(), mapa._dirty_chunks.end(), chave) == mapa._dirty_chunks.end())
    mapa._dirty_chunks.push_back(chave);
  mapa.save_all_changes();
}

void BotTeste::_tecla_jogador(eng::Key tecla) {
  m._unhandled_input(eng::InputEvent::key(tecla, true));
  m._unhandled_input(eng::InputEvent::key(tecla, false));
}

// The class key cycles the class only in the editor, where the five classes are tried.
void BotTeste::_fase_2() {
  const std::string antes = m.player_node ? m.player_node->vocation : "";
  _tecla_jogador(eng::Key::F4);
  _ok(m.player_node && m.player_node->vocation == antes, "F4 trocou a classe fora do modo admin");
  _tecla_jogador(eng::Key::F1);
  _ok(_admin_ativo(), "EditorAdmin nao ativou");
  if (_falhou) return;
  for (const char* classe : CICLO_CLASSES) {
    _tecla_jogador(eng::Key::F4);
    const BonecoVesk* heroi = m.player_node;
    _ok(heroi && heroi->vocation == classe, eng::format("Falha ao equipar classe %s", classe));
    _ok(heroi && heroi->sock_mao_d && !heroi->sock_mao_d->children().empty(),
        eng::format("Arma nao apareceu no socket mao_d para %s", classe));
    if (_falhou) return;
  }
  _tecla_jogador(eng::Key::F1);
  _ok(!_admin_ativo(), "EditorAdmin nao fechou");
  if (_falhou) return;
  eng::print_line("BOT_STEP_2 classes_sets_ok todas_5_vocacoes_validadas");
  _seguir(30);
}

namespace {

constexpr int PINCEL_3 = 3;
constexpr int TILES_PINCEL_3 = 9;
constexpr int EXPLORADOS_MIN = 50;
constexpr eng::Vec3i ROTA_DESTINO{32141, 32149, 7};
constexpr int ROTA_PERTO = 4;
constexpr double ESPERA_ROTA_S = 24.0;

// The ground of a snapshot, -1 without one.
int piso_de(const eng::Dict& snap) {
  const eng::Variant g = snap.get("ground_id");
  return g.is_number() ? int(g.to_int()) : -1;
}

int manhattan(eng::Vec3i a, eng::Vec3i b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// Share of the explored tiles of the minimap window that must show their colour; creature dots
// and the hero's cross cover the rest.
constexpr double DESENHADOS_MIN = 0.9;

// Whether an RGBA8 pixel is the colour, to the rounding of one byte per channel.
bool pixel_igual(const uint8_t* px, eng::Color c) {
  const float canais[4] = {c.r, c.g, c.b, c.a};
  for (int i = 0; i < 4; ++i)
    if (std::abs(float(px[i]) - canais[i] * 255.0f) > 1.0f) return false;
  return true;
}

}  // namespace

void BotTeste::_fase_80() {
  // The minimap reveals in its own step, after the root's: a run that begins here waits for it.
  if (!_tem_heroi() || (m.minimapa && m.minimapa->redesenhos == 0)) return;
  _tecla_jogador(eng::Key::F1);
  _ok(_admin_ativo(), "Admin nao abriu");
  if (!_admin_ativo()) return;
  EditorAdmin& ed = *m.admin;
  ed.select_tile(_test_tile);
  if (ed.pincel != PINCEL_3) ed.ciclar_pincel();
  _ok(ed.pincel == PINCEL_3, "Pincel 3x3 nao ficou ativo");
  std::vector<eng::Dict> antes;
  for (const eng::Vec3i& t : ed.area_pincel()) antes.push_back(m.mapa->get_tile_snapshot(t.x, t.y, t.z));
  _ok(antes.size() == TILES_PINCEL_3, "Pincel 3x3 deveria cobrir 9 tiles");
  if (!_falhou) _fase_80_pincel(antes);
  // The edits stay unsaved: the last undo put the tiles back.
  while (ed.pincel != 1) ed.ciclar_pincel();
  _tecla_jogador(eng::Key::F1);
  const int explorados = m.minimapa ? m.minimapa->tiles_explorados(7) : 0;
  _ok(explorados > EXPLORADOS_MIN, "Minimapa nao revelou nada em volta do heroi");
  _explor_antes = explorados;
  _rota_dest = ROTA_DESTINO;
  _dist_ini = manhattan(m.player_grid, _rota_dest);
  _ok(m.rota_longa(_rota_dest), "Rota longa nao comecou");
  if (_falhou) return;
  eng::print_line("BOT_STEP_14 editor2_ok pincel3x3 desfazer refazer conta_gotas inspetor");
  _seguir(81);
}

// Paint, undo, redo and undo again over the 3 x 3 brush; then the eyedropper and the inspector.
void BotTeste::_fase_80_pincel(const std::vector<eng::Dict>& antes) {
  EditorAdmin& ed = *m.admin;
  MapaVesk& mapa = *m.mapa;
  const std::vector<eng::Vec3i> area = ed.area_pincel();
  const eng::Vec3i t = _test_tile;
  const int piso = piso_de(mapa.get_tile_snapshot(t.x, t.y, t.z));
  const auto contar = [&](const std::function<bool(size_t, int)>& igual) {
    int n = 0;
    for (size_t i = 0; i < area.size(); ++i)
      n += igual(i, piso_de(mapa.get_tile_snapshot(area[i].x, area[i].y, area[i].z)));
    return n;
  };
  ed.paint_ground(PISO_TESTE);
  const int pintados = contar([](size_t, int g) { return g == PISO_TESTE; });
  _ok(pintados == TILES_PINCEL_3, eng::format("Pincel pintou %d de 9", pintados));
  _ok(ed.desfazer(), "Desfazer falhou");
  const int voltaram = contar([&](size_t i, int g) { return g == piso_de(antes[i]); });
  _ok(voltaram == TILES_PINCEL_3, eng::format("Desfazer restaurou %d de 9", voltaram));
  _ok(ed.refazer(), "Refazer falhou");
  _ok(piso_de(mapa.get_tile_snapshot(t.x, t.y, t.z)) == PISO_TESTE, "Refazer nao repintou");
  ed.desfazer();
  _ok(ed.conta_gotas(t) == piso, "Conta-gotas nao pegou o piso do tile");
  _ok(ed.inspecionar(t).find("Piso:") != std::string::npos, "Inspetor sem a pilha do tile");
}

void BotTeste::_fase_81() {
  const int dist = manhattan(m.player_grid, _rota_dest);
  if (dist > ROTA_PERTO && _timer < ESPERA_ROTA_S) return;
  const int explorados = m.minimapa ? m.minimapa->tiles_explorados(7) : 0;
  _ok(dist < _dist_ini / 2, eng::format("Rota longa nao avancou (%d -> %d)", _dist_ini, dist));
  _ok(explorados > _explor_antes, "Fog of war nao revelou o caminho");
  _fase_81_desenho();
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_15 minimapa_ok rota %d -> %d tiles, explorados %d", _dist_ini, dist, explorados));
  _seguir(82);
}

// What the minimap drew at its last redraw: every explored tile of the window in its colour, and
// no unexplored one, of which the window must hold some.
void BotTeste::_fase_81_desenho() {
  Minimapa* mm = m.minimapa;
  if (!mm || !mm->_imagem) return _ok(false, "Minimapa sem imagem");
  const eng::Vec3i c = mm->_ultimo;
  const auto& vistos = mm->_explorado[c.z];
  const std::vector<uint8_t>& px = mm->_imagem->pixels();
  const int lado = mm->_imagem->width();
  int explorados = 0, desenhados = 0, inexplorados = 0, vazados = 0;
  for (int row = 0; row < Minimapa::JANELA; ++row)
    for (int col = 0; col < Minimapa::JANELA; ++col) {
      const int x = c.x - Minimapa::JANELA / 2 + col, y = c.y - Minimapa::JANELA / 2 + row;
      const std::optional<eng::Color> cor = mm->cor_do_tile(x, y, c.z);
      if (!cor) continue;
      const uint8_t* p = &px[size_t((row * Minimapa::PX + 1) * lado + col * Minimapa::PX + 1) * 4];
      if (vistos.count(Minimapa::chave(x, y))) {
        ++explorados;
        desenhados += pixel_igual(p, *cor);
      } else {
        ++inexplorados;
        vazados += !pixel_igual(p, Minimapa::COR_FUNDO);
      }
    }
  _ok(explorados > 0 && desenhados >= explorados * DESENHADOS_MIN,
      eng::format("Minimapa nao desenhou o explorado (%d de %d)", desenhados, explorados));
  _ok(inexplorados > 0 && vazados == 0,
      eng::format("Minimapa desenhou tiles inexplorados (%d de %d)", vazados, inexplorados));
}
