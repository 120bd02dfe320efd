#pragma once
// The small map in the bottom-right corner: the 64 x 64 tiles around the hero, three pixels per
// tile, coloured by what lies on them, only where the hero has explored (a circle of radius 9
// around every tile it stood on, floor by floor), with creature dots and a white cross. A click
// asks for a long walk; in director focus it follows the watched player and shows everything.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/ui/panel_container.h"

namespace eng {
class CanvasTexture;
class Label;
class TextureRect;
}  // namespace eng
class BotsVida;
class MapaVesk;

class Minimapa : public eng::PanelContainer {
 public:
  static constexpr int JANELA = 64;
  static constexpr int PX = 3;
  static constexpr int RAIO_VISAO = 9;
  static constexpr double INTERVALO = 0.5;
  static constexpr float MARGEM = 8.0f;
  static constexpr std::pair<std::string_view, eng::Color> CORES[] = {
      {"grass", {0.2f, 0.55f, 0.2f}},    {"dirt", {0.5f, 0.38f, 0.24f}},   {"sand", {0.85f, 0.77f, 0.5f}},
      {"stone", {0.55f, 0.55f, 0.58f}},  {"marble", {0.85f, 0.83f, 0.76f}}, {"wood", {0.55f, 0.38f, 0.2f}},
      {"cave", {0.36f, 0.3f, 0.25f}},    {"rock", {0.4f, 0.38f, 0.38f}},   {"water", {0.16f, 0.4f, 0.75f}},
      {"lava", {0.9f, 0.35f, 0.1f}}};
  static constexpr eng::Color COR_PAREDE{0.15f, 0.15f, 0.17f};
  static constexpr eng::Color COR_ARVORE{0.08f, 0.32f, 0.1f};
  static constexpr eng::Color COR_ARBUSTO{0.12f, 0.42f, 0.14f};
  static constexpr eng::Color COR_OUTRO{0.45f, 0.45f, 0.45f};
  static constexpr eng::Color COR_ESCADA{1.0f, 0.85f, 0.15f};
  static constexpr eng::Color COR_FUNDO{0.03f, 0.03f, 0.05f, 0.92f};
  static constexpr eng::Color COR_NPC{0.2f, 1.0f, 0.3f};
  static constexpr eng::Color COR_MONSTRO{0.75f, 0.15f, 0.12f};

  // What the minimap reads of the world; the map and the creatures fill it in `setup`.
  struct Mundo {
    std::function<std::string(int, int, int)> scenery_material;
    std::function<std::string(int, int, int)> ground_material;
    std::function<bool(int, int, int)> is_walkable;
    std::function<int(int, int, int)> stair_delta;
    // Living creatures: tile and whether it is an NPC.
    std::function<std::vector<std::pair<eng::Vec3i, bool>>()> criaturas;
  };

  Minimapa();

  void setup(MapaVesk& mapa, BotsVida* bots, std::function<eng::Vec3i()> heroi);
  // The same with the world given as function values.
  void setup(Mundo mundo, std::function<eng::Vec3i()> heroi);

  eng::Vec3i centro() const;
  void seguir(eng::Vec3i tile, bool on);
  const std::unordered_set<int64_t>& explorado(int z);
  int tiles_explorados(int z);
  eng::Dict para_dict() const;
  void de_dict(const eng::Dict& registro);
  void esquecer_cores();
  eng::Vec3i tile_na_posicao(eng::Vec2 p) const;
  // The tile's colour, none when nothing is drawn there; cached.
  std::optional<eng::Color> cor_do_tile(int x, int y, int z);
  // One explored tile in the saved record, and back.
  static int32_t codificar(int x, int y);
  static eng::Vec2i decodificar(int64_t v);

  Mundo mundo;
  std::function<eng::Vec3i()> heroi;
  bool foco_diretor = false;
  eng::Vec3i foco{0, 0, -99};
  int redesenhos = 0;
  eng::Signal<eng::Vec3i> clicou;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  std::map<int, std::unordered_set<int64_t>> _explorado;
  eng::Vec3i _ultimo{-1, -1, -99};
  double _timer = 0.0;
  eng::Label* _lbl = nullptr;
  eng::TextureRect* _img = nullptr;
  std::shared_ptr<eng::CanvasTexture> _imagem;

  void _process(double delta) override;
  void _revelar(eng::Vec3i t);
  void _redesenhar();
  void _montar();
  void _pintar(int px, int py, int w, int h, eng::Color c);
  std::optional<eng::Color> _calcular_cor(int x, int y, int z) const;
  static int64_t chave(int x, int y) { return (int64_t(x) << 32) | uint32_t(y); }
  std::unordered_map<uint64_t, std::optional<eng::Color>> _cores;
};
