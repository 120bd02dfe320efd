// The outfit window and the outfit file beside the hero save.
#include <cctype>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"

namespace {

// Six hexadecimal digits with or without "#"; none otherwise.
std::optional<eng::Color> ler_cor(const eng::Variant& v) {
  if (!v.is_string()) return std::nullopt;
  std::string t = v.to_string();
  if (!t.empty() && t.front() == '#') t.erase(0, 1);
  // Eight digits pass as well as six. Any other length gives no colour, and _ler_outfit then keeps
  // the one already worn.
  if (t.size() != 6 && t.size() != 8) return std::nullopt;
  // isxdigit is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned.
  for (char c : t)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return eng::Color::from_hex(t);
}

// The text serves as the node's name too. Focus is switched off so that a clicked button does not
// take the keyboard.
eng::Button* botao(eng::Node* pai, const std::string& texto, std::function<void()> f) {
  auto* b = pai->make_child<eng::Button>(texto, texto);
  b->focus_mode = eng::FocusMode::None;
  b->pressed.connect(b, std::move(f));
  return b;
}

}  // namespace

// The result points into OUTFITS itself, not to a copy. Null means the name is unknown, and
// callers use that as their validity test.
const HudClassico::Outfit* HudClassico::outfit_por_nome(std::string_view nome) {
  for (const Outfit& o : OUTFITS)
    if (o.nome == nome) return &o;
  return nullptr;
}

// Builds the window once and leaves it hidden; the player HUD's pediu_outfit signal toggles it
// afterwards. The title label has to be created before _titulo_outfit runs at the end.
void HudClassico::_montar_outfit() {
  // Beside the panels rather than among them, so that opened last it can come above the inventory.
  eng::Node* pai = parent() ? parent() : this;
  _janela_outfit = pai->make_child<eng::PanelContainer>("JanelaOutfit");
  _janela_outfit->add_theme_style_override("panel", HudJogador::estilo_janela(eng::Color(0.85f, 0.75f, 0.4f)));
  _janela_outfit->set_anchors_preset(eng::LayoutPreset::Center);
  // Opposite offsets around the centre anchor give the exact width: 300 would run from -150 to
  // 150.
  _janela_outfit->set_offset(eng::Side::Left, -LARGURA_OUTFIT / 2.0f);
  _janela_outfit->set_offset(eng::Side::Right, LARGURA_OUTFIT / 2.0f);
  _janela_outfit->grow_horizontal = eng::GrowDirection::Both;
  _janela_outfit->grow_vertical = eng::GrowDirection::Both;
  _janela_outfit->mouse_filter = eng::MouseFilter::Stop;
  auto* col = _janela_outfit->make_child<eng::VBoxContainer>("Coluna");
  _lbl_outfit = col->add_child(HudJogador::rotulo(14, eng::Color(1.0f, 0.9f, 0.55f)));
  _lbl_outfit->set_name("Titulo");
  // The five buttons wrap rather than widen the window past its width.
  auto* modelos = col->make_child<eng::FlowContainer>("Modelos");
  modelos->add_theme_constant_override("h_separation", 4);
  modelos->add_theme_constant_override("v_separation", 4);
  botao(modelos, "Vocacao", [this] { usar_modelo_da_vocacao(); })->tooltip_text = "Modelo da vocacao (F4 troca)";
  for (const Outfit& o : OUTFITS) {
    // The table holds a string view, so the handler gets a string of its own, captured by value
    // because the loop variable is gone when the button is pressed.
    const std::string nome(o.nome);
    botao(modelos, nome, [this, nome] { escolher_outfit(nome); });
  }
  auto* sexos = col->make_child<eng::HBoxContainer>("Sexo");
  sexos->add_child(HudJogador::rotulo(12))->set_text("Sexo");
  botao(sexos, "Masculino", [this] { escolher_sexo("m"); });
  botao(sexos, "Feminino", [this] { escolher_sexo("f"); });
  // One loop builds both rows. Each swatch changes its own garment and passes the other colour as
  // it stands at the moment of the press.
  for (bool camisa : {true, false}) {
    auto* linha = col->make_child<eng::HBoxContainer>(camisa ? "Camisa" : "Calca");
    linha->add_child(HudJogador::rotulo(12))->set_text(camisa ? "Camisa" : "Calca");
    for (eng::Color c : PALETA) {
      auto* amostra = linha->make_child<eng::Button>("");
      amostra->focus_mode = eng::FocusMode::None;
      amostra->set_custom_minimum_size({22, 22});
      auto s = eng::StyleBox::flat(c);
      s->border_color = eng::Color(0, 0, 0);
      s->set_border_width_all(1);
      // All three states share one style, so hovering or pressing does not hide the colour being
      // offered.
      for (const char* e : {"normal", "hover", "pressed"}) amostra->add_theme_style_override(e, s);
      amostra->pressed.connect(amostra, [this, c, camisa] {
        vestir(outfit, camisa ? c : cor_camisa, camisa ? cor_calca : c);
      });
    }
  }
  botao(col, "Ok", [this] { _janela_outfit->hide(); });
  _janela_outfit->hide();
  if (m->hud) m->hud->pediu_outfit.connect(this, [this] { _janela_outfit->set_visible(!_janela_outfit->visible()); });
  _titulo_outfit();
}

void HudClassico::_titulo_outfit() {
  _lbl_outfit->set_text(eng::format("Outfit: %s (%s)%s", outfit.c_str(), sexo == "f" ? "F" : "M",
                                    outfit_no_modelo ? "" : " - modelo da vocacao"));
}

// Every change of appearance ends here: the fields, the figure, the hero's re-dressing, the title
// and, if asked, the file. outfit_no_modelo and sexo are read rather than passed, so callers must
// set them first.
void HudClassico::vestir(const std::string& nome, eng::Color camisa, eng::Color calca, bool gravar) {
  // Some callers pass the member outfit itself, so nome may refer to the very string being
  // assigned. That self-assignment is harmless.
  outfit = nome;
  cor_camisa = camisa;
  cor_calca = calca;
  // An empty model name tells the figure that the outfit only supplies colours, not the model.
  if (m->player_node) m->player_node->vestir_outfit(camisa, calca, outfit_no_modelo ? outfit : "", sexo);
  _heroi->vestir_de_novo();
  _titulo_outfit();
  if (gravar) _heroi->gravar_outfit(texto_outfit());
}

// An unknown name returns before anything changes. A known one brings its own shirt and trouser
// colours, replacing those picked from the swatches.
void HudClassico::escolher_outfit(const std::string& nome, bool gravar) {
  const Outfit* o = outfit_por_nome(nome);
  if (!o) return;
  outfit_no_modelo = true;
  vestir(nome, o->camisa, o->calca, gravar);
}

// The outfit name and colours are kept; only the model choice changes.
void HudClassico::usar_modelo_da_vocacao(bool gravar) {
  outfit_no_modelo = false;
  vestir(outfit, cor_camisa, cor_calca, gravar);
}

void HudClassico::escolher_sexo(const std::string& sx) {
  // Anything other than "f" becomes "m", so the field holds only those two values.
  sexo = sx == "f" ? "f" : "m";
  vestir(outfit, cor_camisa, cor_calca);
}

// The keys and the "outfit"/"vocacao" values must stay in step with _ler_outfit, which reads this
// same text back.
std::string HudClassico::texto_outfit() const {
  eng::Dict d{{"outfit", outfit},
              {"camisa", ConsoleAbas::hex(cor_camisa)},
              {"calca", ConsoleAbas::hex(cor_calca)},
              {"modelo", outfit_no_modelo ? "outfit" : "vocacao"},
              {"sexo", sexo}};
  return eng::json::write(eng::Variant(d));
}

// Without a readable file the current look stays. Missing or bad entries fall back one by one: the
// vocation's model, "m", "Citizen" and the present colours. The last argument is false so that
// loading does not write the file again.
void HudClassico::_ler_outfit() {
  const auto lido = eng::json::read_object_file(_heroi->caminho_outfit());
  if (!lido) return;
  const eng::Dict& d = *lido;
  outfit_no_modelo = d.get_string("modelo", "vocacao") == "outfit";
  sexo = d.get_string("sexo") == "f" ? "f" : "m";
  // Only a known outfit name may reach the figure's model lookup.
  const std::string nome = d.get_string("outfit", "Citizen");
  vestir(outfit_por_nome(nome) ? nome : "Citizen", ler_cor(d.get("camisa")).value_or(cor_camisa),
         ler_cor(d.get("calca")).value_or(cor_calca), false);
}
