// The editor's view: the glowing cursor box on the selected tiles and the panel along the
// bottom of the screen (tile label and buttons, palette tabs, the palette grid, inspector and
// help lines). Both are built once and follow the editor's state.
#include <algorithm>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "src/hud/editor_admin.h"
#include "src/hud/escala_ui.h"
#include "src/hud/hud_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

eng::Button* botao(eng::Node* pai, const std::string& texto, std::function<void()> acao) {
  auto* b = pai->make_child<eng::Button>(texto, texto);
  b->focus_mode = eng::FocusMode::None;
  b->set_font_size(EscalaUi::fonte(13));
  b->pressed.connect(b, std::move(acao));
  return b;
}

eng::Label* linha(eng::Node* pai, const char* nome, int tam, eng::Color cor, std::string_view texto) {
  auto* l = pai->add_child(HudJogador::rotulo(tam, cor));
  l->set_name(nome);
  l->set_text(std::string(texto));
  l->clip_text = true;
  return l;
}

}  // namespace

void EditorAdmin::_montar_cursor(eng::Node3D* mundo) {
  if (!mundo) return;
  _cursor = mundo->make_child<eng::MeshInstance3D>("CursorAdmin");
  _cursor->set_mesh(std::make_shared<eng::BoxMesh>(CURSOR_TAMANHO));
  auto mat = std::make_shared<eng::StandardMaterial3D>();
  mat->albedo = COR_CURSOR;
  mat->transparency = eng::StandardMaterial3D::Transparency::Alpha;
  mat->emission_enabled = true;
  mat->emission = eng::Color(COR_CURSOR.r, COR_CURSOR.g, COR_CURSOR.b, 1.0f);
  mat->cast_shadows = false;
  _cursor->material_override = mat;
  _cursor->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  _cursor->hide();
  _mover_cursor();
}

void EditorAdmin::_montar_painel(eng::Node* interface) {
  if (!interface) return;
  _painel = interface->make_child<eng::PanelContainer>("PainelAdmin");
  auto estilo = eng::StyleBox::flat(COR_FUNDO, 10.0f, 10.0f, 8.0f);
  estilo->border_color = COR_OURO;
  estilo->set_border_width_all(2.0f);
  _painel->add_theme_style_override("panel", estilo);
  _painel->set_anchors_preset(eng::LayoutPreset::BottomWide);
  _painel->set_offset(eng::Side::Left, PAINEL_MARGEM);
  _painel->set_offset(eng::Side::Right, -PAINEL_MARGEM);
  _painel->set_offset(eng::Side::Top, -PAINEL_ALTURA);
  _painel->set_offset(eng::Side::Bottom, -PAINEL_MARGEM);
  auto* coluna = _painel->make_child<eng::VBoxContainer>("Coluna");
  auto* topo = coluna->make_child<eng::HBoxContainer>("Topo");
  _lbl_tile = linha(topo, "RotuloTile", 14, COR_ROTULO, rotulo_tile);
  _lbl_tile->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  _montar_botoes(topo);
  _montar_abas(coluna);
  _rolagem = coluna->make_child<eng::ScrollContainer>("Rolagem");
  _rolagem->size_flags_vertical = eng::SizeFlags::ExpandFill;
  _painel->grow_vertical = eng::GrowDirection::Begin;
  _grade_ui = _rolagem->make_child<eng::GridContainer>(COLUNAS, "Grade");
  _grade_ui->add_theme_constant_override("h_separation", VAO);
  _grade_ui->add_theme_constant_override("v_separation", VAO);
  _lbl_inspetor = linha(coluna, "Inspetor", 12, COR_INSPETOR, rotulo_inspetor);
  _lbl_ajuda = linha(coluna, "Ajuda", 12, COR_AJUDA, AJUDA);
  _painel->hide();
}

void EditorAdmin::_montar_botoes(eng::Node* topo) {
  botao(topo, "Limpar Tile", [this] { clear_tile_items(); });
  _btn_pincel = botao(topo, rotulo_pincel, [this] { ciclar_pincel(); });
  botao(topo, "Desfazer", [this] { desfazer(); });
  botao(topo, "Refazer", [this] { refazer(); });
  botao(topo, "Salvar Mapa", [this] { save_map(); });
}

void EditorAdmin::_montar_abas(eng::Node* coluna) {
  auto* abas = coluna->make_child<eng::HBoxContainer>("Abas");
  for (size_t i = 0; i < ABAS.size(); ++i) {
    const std::string id(ABAS[i].id);
    _btn_abas[i] = botao(abas, std::string(ABAS[i].rotulo), [this, id] { mostrar_aba(id); });
    _btn_abas[i]->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  }
}

void EditorAdmin::_mostrar(bool on) {
  if (_cursor) _cursor->set_visible(on);
  if (!_painel) return;
  // The play screen's windows come later in the layer; the panel is drawn and hit above them.
  if (on) _painel->move_to_front();
  _painel->set_visible(on);
  if (on) _medir_paleta();
}

// Room for two rows of the palette whatever height the phone gave its buttons (they are raised
// after they are made); the panel grows upward to keep it.
void EditorAdmin::_medir_paleta() {
  if (!_rolagem || !_grade_ui) return;
  float fila = float(EscalaUi::min_toque());
  for (eng::Control* b : _grade_ui->child_controls()) fila = std::max(fila, b->get_combined_minimum_size().y);
  _rolagem->set_custom_minimum_size({0.0f, 2.0f * fila + VAO});
}

void EditorAdmin::_mover_cursor() {
  if (!_cursor) return;
  const eng::Vec3i t = selected_tile;
  _cursor->set_position(MapaVesk::grid_to_world(t.x, t.y, t.z) + eng::Vec3(0.0f, CURSOR_ALTURA, 0.0f));
  _cursor->set_scale({float(pincel), 1.0f, float(pincel)});
}

void EditorAdmin::_preencher_grade() {
  if (!_grade_ui) return;
  // A palette button may be what asked for this rebuild; its node goes after the frame.
  HudJogador::esvaziar(_grade_ui);
  for (const auto& [rotulo, id] : grade) {
    auto* b = botao(_grade_ui, rotulo, [this, id = id] { aplicar_paleta(id); });
    b->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  }
  _medir_paleta();
  if (_rolagem) _rolagem->set_scroll_vertical(0.0f);
}

void EditorAdmin::_mostrar_rotulos() {
  if (_lbl_tile) _lbl_tile->set_text(rotulo_tile);
  if (_lbl_inspetor) _lbl_inspetor->set_text(rotulo_inspetor);
  if (_btn_pincel) _btn_pincel->set_text(rotulo_pincel);
}
