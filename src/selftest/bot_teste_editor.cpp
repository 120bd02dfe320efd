// Phases 1 and 2: the editor paints, saves and puts the test tile back; the classes cycle and
// each arms the hero.
#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/hud/editor_admin.h"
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
  if (!_admin_ativo()) m._toggle_admin();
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
  m._toggle_admin();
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

void BotTeste::_fase_2() {
  for (const char* classe : CICLO_CLASSES) {
    m._cycle_vocation();
    const BonecoVesk* heroi = m.player_node;
    _ok(heroi && heroi->vocation == classe, eng::format("Falha ao equipar classe %s", classe));
    _ok(heroi && heroi->sock_mao_d && !heroi->sock_mao_d->children().empty(),
        eng::format("Arma nao apareceu no socket mao_d para %s", classe));
    if (_falhou) return;
  }
  eng::print_line("BOT_STEP_2 classes_sets_ok todas_5_vocacoes_validadas");
  _seguir(30);
}
