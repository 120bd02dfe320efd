/*
 * Draws a square window of map tiles around a centre into a pixel buffer and turns clicks on it
 * into tiles. The centre is the hero, or a fixed tile while foco_diretor is on. Each frame
 * _process compares the centre with the last one: a move reveals tiles around the hero and
 * redraws, and otherwise a timer redraws so creatures keep moving. Explored tiles are kept per
 * floor and can be written to and read from a Dict, while tile colours are cached separately.
 */
#include "src/hud/minimapa.h"

#include <algorithm>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/render/canvas_texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "src/combat/bots_vida.h"
#include "src/hud/hud_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr int LADO = Minimapa::JANELA * Minimapa::PX;

// Packs 20 bits per axis: x from bit 40, y from bit 20, z at the bottom. Negative values wrap
// within their field, so -1 becomes 0xFFFFF and does not spill into its neighbour.
uint64_t chave3(int x, int y, int z) {
  return (uint64_t(uint32_t(x) & 0xFFFFF) << 40) | (uint64_t(uint32_t(y) & 0xFFFFF) << 20) | (uint32_t(z) & 0xFFFFF);
}

// Adding 0.5 rounds to nearest, so 0.5 becomes 128.
uint8_t byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

Minimapa::Minimapa() : eng::PanelContainer("Minimapa") {}

// The callbacks keep a reference to the map and the plain bots pointer, so both must outlive the
// minimap. A null bots just gives no creatures.
void Minimapa::setup(MapaVesk& mapa, BotsVida* bots, std::function<eng::Vec3i()> h) {
  Mundo m;
  m.scenery_material = [&mapa](int x, int y, int z) { return mapa.scenery_material(x, y, z); };
  m.ground_material = [&mapa](int x, int y, int z) { return mapa.ground_material(x, y, z); };
  m.is_walkable = [&mapa](int x, int y, int z) { return mapa.is_walkable(x, y, z); };
  m.stair_delta = [&mapa](int x, int y, int z) { return mapa.get_stair_delta(x, y, z); };
  m.criaturas = [bots] {
    std::vector<std::pair<eng::Vec3i, bool>> r;
    if (!bots) return r;
    for (const Criatura& c : bots->world_mobs)
      if (!c.dead) r.emplace_back(c.grid, c.is_npc);
    return r;
  };
  setup(std::move(m), std::move(h));
}

// The four tile callbacks are called unchecked and must be set; criaturas and h may be empty.
void Minimapa::setup(Mundo m, std::function<eng::Vec3i()> h) {
  mundo = std::move(m);
  heroi = std::move(h);
  _montar();
  set_process(true);
}

void Minimapa::_montar() {
  add_theme_style_override("panel", HudJogador::estilo_painel(eng::Color(0.45f, 0.55f, 0.7f)));
  set_anchors_preset(eng::LayoutPreset::BottomRight);
  set_offset(eng::Side::Left, -MARGEM - (LADO + 20));
  set_offset(eng::Side::Top, -MARGEM - (LADO + 40));
  set_offset(eng::Side::Right, -MARGEM);
  set_offset(eng::Side::Bottom, -MARGEM);
  grow_horizontal = eng::GrowDirection::Begin;
  grow_vertical = eng::GrowDirection::Begin;
  auto* coluna = make_child<eng::VBoxContainer>("Coluna");
  _lbl = coluna->add_child(HudJogador::rotulo(12, eng::Color(0.7f, 0.85f, 1.0f)));
  _lbl->set_name("Rotulo");
  _imagem = std::make_shared<eng::CanvasTexture>(LADO, LADO);
  _img = coluna->make_child<eng::TextureRect>("Imagem");
  _img->texture = _imagem;
  _img->mouse_filter = eng::MouseFilter::Stop;
  _img->size_flags_horizontal = eng::SizeFlags::ShrinkCenter;
  _img->gui_input.connect(this, [this](const eng::InputEvent& e) {
    if (e.type != eng::InputEvent::Type::MouseButton || !e.pressed || e.button != eng::MouseButton::Left) return;
    // The click is left unaccepted while the director's view is on.
    if (foco_diretor) return;
    clicou.emit(tile_na_posicao(e.position));
    _img->accept_event();
  });
}

eng::Vec3i Minimapa::centro() const {
  if (foco_diretor) return foco;
  return heroi ? heroi() : eng::Vec3i(0, 0, 7);
}

void Minimapa::seguir(eng::Vec3i tile, bool on) {
  // Switching mode resets _ultimo to a value no real centre should equal, which forces a redraw
  // even if both modes share a tile. Within one mode, a new tile already differs.
  if (on != foco_diretor) _ultimo = {-1, -1, -99};
  foco_diretor = on;
  foco = tile;
}

const std::unordered_set<int64_t>& Minimapa::explorado(int z) { return _explorado[z]; }

int Minimapa::tiles_explorados(int z) { return int(explorado(z).size()); }

// Reveals a disc, not a square: with a radius of 5, an offset of (3, 4) is in since 25 <= 25, and
// (4, 4) is out with 32.
void Minimapa::_revelar(eng::Vec3i t) {
  auto& s = _explorado[t.z];
  for (int dy = -RAIO_VISAO; dy <= RAIO_VISAO; ++dy)
    for (int dx = -RAIO_VISAO; dx <= RAIO_VISAO; ++dx)
      if (dx * dx + dy * dy <= RAIO_VISAO * RAIO_VISAO) s.insert(chave(t.x + dx, t.y + dy));
}

// x takes the high 16 bits and y the low 16, so only coordinates from 0 to 65535 come back
// unchanged. (1, 2) gives 65538; an x of 32768 or more gives a negative number, which decodificar
// still reads correctly.
int32_t Minimapa::codificar(int x, int y) {
  // Worked out unsigned, then read as the signed 32-bit number the record keeps.
  const uint32_t u = (uint32_t(x) << 16) | (uint32_t(y) & 0xFFFFu);
  return int32_t(u);
}

eng::Vec2i Minimapa::decodificar(int64_t v) {
  const uint32_t u = uint32_t(v);
  return {int((u >> 16) & 0xFFFFu), int(u & 0xFFFFu)};
}

eng::Dict Minimapa::para_dict() const {
  eng::Dict d;
  for (const auto& [z, tiles] : _explorado) {
    eng::Array a;
    // The set's keys hold x in the upper 32 bits and y in the lower 32; they are repacked to the
    // smaller saved form.
    for (int64_t k : tiles) a.push_back(eng::Variant(int64_t(codificar(int(k >> 32), int32_t(uint32_t(k))))));
    d.set(std::to_string(z), a);
  }
  return d;
}

// Adds to what is already explored instead of replacing it. Floors with a key that is no number or
// a value that is no array are skipped, as are entries that are not numbers.
void Minimapa::de_dict(const eng::Dict& registro) {
  for (const auto& [chave_z, valor] : registro) {
    const auto z = eng::parse_int(chave_z);
    if (!z || !valor.is_array()) continue;
    auto& s = _explorado[int(*z)];
    for (const eng::Variant& v : *valor.as_array()) {
      if (!v.is_number()) continue;
      const eng::Vec2i t = decodificar(v.to_int());
      s.insert(chave(t.x, t.y));
    }
  }
  _ultimo = {-1, -1, -99};
}

// Needed after the map's tiles change, since cached colours are never checked again. The picture
// follows at the next redraw.
void Minimapa::esquecer_cores() { _cores.clear(); }

// Inverse of the drawing: p is relative to the image, each PX pixels make one tile, and column
// JANELA / 2 is the centre.
eng::Vec3i Minimapa::tile_na_posicao(eng::Vec2 p) const {
  const eng::Vec3i c = centro();
  return {c.x + int(p.x) / PX - JANELA / 2, c.y + int(p.y) / PX - JANELA / 2, c.z};
}

// Walls, trees and bushes hide the ground, and stairs override them all. A tile with neither such
// scenery nor ground returns nothing before stairs are considered.
std::optional<eng::Color> Minimapa::_calcular_cor(int x, int y, int z) const {
  const std::string cenario = mundo.scenery_material(x, y, z);
  std::optional<eng::Color> cor;
  if (cenario == "wall_stone" || cenario == "wall_brick" || cenario == "wall_wood") cor = COR_PAREDE;
  else if (cenario == "tree") cor = COR_ARVORE;
  else if (cenario == "bush") cor = COR_ARBUSTO;
  else {
    const std::string chao = mundo.ground_material(x, y, z);
    if (chao.empty()) return std::nullopt;
    eng::Color c = COR_OUTRO;
    for (const auto& [nome, valor] : CORES)
      if (nome == chao) c = valor;
    // Ground that cannot be walked on is darkened to 55%, so 0.6 becomes 0.33. Water keeps its own
    // colour.
    if (chao != "water" && !mundo.is_walkable(x, y, z)) c = {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f};
    cor = c;
  }
  if (mundo.stair_delta(x, y, z) != 0) cor = COR_ESCADA;
  return cor;
}

std::optional<eng::Color> Minimapa::cor_do_tile(int x, int y, int z) {
  const uint64_t k = chave3(x, y, z);
  auto it = _cores.find(k);
  // Tiles without a colour are cached too, so they are not worked out at each redraw.
  if (it == _cores.end()) it = _cores.emplace(k, _calcular_cor(x, y, z)).first;
  return it->second;
}

void Minimapa::_pintar(int px, int py, int w, int h, eng::Color c) {
  auto& p = _imagem->pixels_mut();
  const uint8_t rgba[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  // Clips to the image, so callers may pass rectangles that overlap its edge: px = -1 with w = 5
  // paints columns 0 to 3.
  for (int y = std::max(0, py); y < std::min(LADO, py + h); ++y)
    for (int x = std::max(0, px); x < std::min(LADO, px + w); ++x) std::copy(rgba, rgba + 4, &p[size_t(y * LADO + x) * 4]);
}

// Paints back to front: background, tiles, creatures, then the white cross, so later layers cover
// earlier ones. Unexplored tiles and the creatures on them are left out, except in the director's
// view.
void Minimapa::_redesenhar() {
  _timer = INTERVALO;
  ++redesenhos;
  _pintar(0, 0, LADO, LADO, COR_FUNDO);
  const eng::Vec3i c = centro();
  const auto& vistos = _explorado[c.z];
  const int x0 = c.x - JANELA / 2, y0 = c.y - JANELA / 2;
  for (int row = 0; row < JANELA; ++row)
    for (int col = 0; col < JANELA; ++col) {
      const int x = x0 + col, y = y0 + row;
      if (!foco_diretor && !vistos.count(chave(x, y))) continue;
      if (auto cor = cor_do_tile(x, y, c.z)) _pintar(col * PX, row * PX, PX, PX, *cor);
    }
  if (mundo.criaturas)
    for (const auto& [g, npc] : mundo.criaturas()) {
      if (g.z != c.z || (!foco_diretor && !vistos.count(chave(g.x, g.y)))) continue;
      const int col = g.x - x0, row = g.y - y0;
      if (col < 0 || row < 0 || col >= JANELA || row >= JANELA) continue;
      _pintar(col * PX - 1, row * PX - 1, 5, 5, npc ? COR_NPC : COR_MONSTRO);
    }
  const int meio = (JANELA / 2) * PX;
  // The two bars cross to form a plus 7 pixels wide and high, centred on pixel meio + 1.
  _pintar(meio - 2, meio, 7, 3, eng::Color(1, 1, 1));
  _pintar(meio, meio - 2, 3, 7, eng::Color(1, 1, 1));
  _imagem->touch();
  _lbl->set_text(eng::format("%s  z=%d  (%d, %d)", foco_diretor ? "Diretor" : "Mapa", c.z, c.x, c.y));
}

void Minimapa::_process(double delta) {
  const eng::Vec3i c = centro();
  _timer -= delta;
  if (c != _ultimo) {
    // Revealing comes before the redraw, or the newly seen tiles would be missing until the next
    // one. The director's view explores nothing.
    if (!foco_diretor) _revelar(c);
    _ultimo = c;
    _redesenhar();
  } else if (_timer <= 0.0) {
    _redesenhar();
  }
}
