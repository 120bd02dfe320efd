/*
 * Builds a hidden panel and turns each press into a call on the corpse store it refers to; it
 * changes no loot itself. encher rebuilds the item grid from a corpse, and replaced nodes wait in
 * _velhos until _process destroys them.
 */
#include "src/hud/janela_loot.h"

#include "engine/ui/box_container.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/ui_itens.h"
#include "src/world/estado_jogador.h"

JanelaLoot::JanelaLoot(CorposLoot& corpos) : DesenhoLoot("JanelaLoot"), _corpos(corpos) {
  set_process(true);
  _criar_janela();
}

void JanelaLoot::_criar_janela() {
  add_theme_style_override("panel", HudJogador::estilo_janela(eng::Color(0.85f, 0.7f, 0.35f)));
  set_anchor(eng::Side::Left, 1.0f);
  set_anchor(eng::Side::Right, 1.0f);
  set_anchor(eng::Side::Top, 0.5f);
  set_anchor(eng::Side::Bottom, 0.5f);
  // Both side anchors are on the right edge, so the panel is 268 wide (280 - 12) and ends 12 short
  // of the edge.
  set_offset(eng::Side::Left, -280.0f);
  set_offset(eng::Side::Right, -12.0f);
  set_offset(eng::Side::Top, -120.0f);
  set_offset(eng::Side::Bottom, -120.0f);
  auto* coluna = make_child<eng::VBoxContainer>("Coluna");
  coluna->add_theme_constant_override("separation", 6);
  auto* topo = coluna->make_child<eng::HBoxContainer>("Topo");
  _titulo = topo->add_child(HudJogador::rotulo(14, eng::Color(1.0f, 0.88f, 0.55f)));
  _titulo->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  auto* x = topo->make_child<eng::Button>("X", "Fechar");
  x->focus_mode = eng::FocusMode::None;
  x->pressed.connect(this, [this] { _corpos.fechar(); });
  _grade = coluna->make_child<eng::GridContainer>(5, "Grade");
  _grade->add_theme_constant_override("h_separation", 4);
  _grade->add_theme_constant_override("v_separation", 4);
  _btn_tudo = coluna->make_child<eng::Button>("Pegar tudo", "PegarTudo");
  _btn_tudo->focus_mode = eng::FocusMode::None;
  _btn_tudo->pressed.connect(this, [this] {
    // The open corpse is looked up at press time, as this button outlives refills; a negative id
    // means none is open.
    if (_corpos.aberto_id >= 0) _corpos.pegar_tudo(_corpos.aberto_id);
  });
  hide();
}

void JanelaLoot::encher(int id, const Corpo& c) {
  _titulo->set_text("Corpo de " + c.nome);
  while (_grade->child_count() > 0) _velhos.push_back(_grade->remove_child(_grade->children().back().get()));
  if (c.itens.empty()) {
    auto* vazio = _grade->add_child(HudJogador::rotulo(12, eng::Color(0.7f, 0.7f, 0.7f)));
    vazio->set_text("(vazio)");
    return;
  }
  for (size_t i = 0; i < c.itens.size(); ++i) {
    auto* b = _grade->add_child(UiItens::botao(_corpos.estado->def_item(c.itens[i].id), c.itens[i].n));
    const int idx = int(i);
    // idx is the entry's place in c.itens at this fill, so the grid must be filled again whenever
    // that list changes.
    b->pressed.connect(this, [this, id, idx] { _corpos.pegar(id, idx); });
  }
}

void JanelaLoot::_process(double /*delta*/) { _velhos.clear(); }
