#pragma once
// The hero's spell book and shortcut bar: teaching spells for gold, casting them with mana and
// cooldowns, firing runes, and the nine-slot bar at the bottom of the screen.
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/ui/rect2.h"
#include "engine/core/random.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "src/combat/bots_vida.h"

namespace eng {
class Button;
class HBoxContainer;
}  // namespace eng
class AlvoCombate;
class CombateFx;
class EstadoJogador;
class MapaVesk;
class Sfx;

struct Atalho {
  enum class Tipo { magia, item, runa };
  Tipo tipo = Tipo::magia;
  std::string id;  // spell id
  int item = 0;    // potion or rune item
  bool operator==(const Atalho&) const = default;
};

class Magias : public eng::Node {
 public:
  using Tiles = std::function<std::vector<eng::Vec2i>(const std::string& forma, int tam, eng::Vec2i o,
                                                       eng::Vec2i dir, int gz)>;
  using Aviso = std::function<void(const std::vector<eng::Vec2i>& tiles, int gz, eng::Color cor)>;

  static constexpr const char* LIVRO = "res://data/magias.json";
  static constexpr double RECARGA_GLOBAL = 1.0;
  static constexpr int SLOTS = 9;
  static constexpr std::array<int, 3> POCOES_BARRA = {8704, 202, 203};
  static constexpr std::array<int, 3> RUNAS_BARRA = {250, 251, 252};

  struct Colaboradores {
    EstadoJogador* estado = nullptr;
    BotsVida* bots = nullptr;
    AlvoCombate* alvo = nullptr;
    CombateFx* fx = nullptr;
    Sfx* sfx = nullptr;
    MapaVesk* mapa = nullptr;
    std::shared_ptr<FiguraCombate> heroi;
    std::function<eng::Vec3i()> heroi_grid;
    BotsVida::Matou matou;
    eng::Node* mundo = nullptr;
    eng::Node* ui = nullptr;
    eng::Pcg32* rng = nullptr;  // the fights' shared generator
  };

  Magias();
  void setup(Colaboradores c, const std::string& livro = LIVRO);

  bool serve_para(const std::string& id, const std::string& voc) const;
  bool sabe(const std::string& id) const;
  std::vector<std::string> ensinaveis() const;
  bool npc_ensina(int tipo) const;
  std::string aprender(const std::string& id);
  std::vector<Atalho> atalhos() const;
  std::string usar_atalho(int slot);
  double recarga(const std::string& id) const;
  std::string lancar(const std::string& id);
  std::string usar_runa(int item);
  void esconder_barra(bool esconder);
  // The shortcut bar on the screen, and its top edge, while it shows.
  std::optional<eng::Rect2> area_barra() const;
  std::optional<float> topo_barra() const;

  // The nearest of the 8 grid directions to a figure's yaw (it faces atan2(dx, dz)).
  static eng::Vec2i direcao_grade(float yaw);
  // Text form of the shortcut list, as the bar's signature holds it.
  static std::string texto_atalhos(const std::vector<Atalho>& lista);
  std::string assinatura() const;

  eng::Dict defs, runas, elementos;
  std::vector<std::string> ordem;
  int lancadas = 0;
  std::function<void(int)> usar_item_cb;
  // The area shapes and their ground warning (the area attacks' own).
  Tiles tiles_area;
  Aviso aviso_area;
  // The hero figure's facing on the grid, one of the 8 directions.
  std::function<eng::Vec2i()> direcao_heroi;
  // Speech and the cast animation of the hero's figure.
  std::function<void(const std::string&, float)> falar;
  std::function<void()> animar_conjurar;
  std::function<void()> animar_ataque;

  int redesenhos = 0;

  Colaboradores c;

 protected:
  void _process(double delta) override;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  void _redesenhar_barra();
  static void _alargar(eng::Button& b, std::initializer_list<std::string> linhas);
  std::string _efeito(const eng::Dict& rec);
  std::string _alvo_em_alcance(const eng::Dict& rec) const;
  std::vector<eng::Vec2i> _tiles(const eng::Dict& rec, eng::Vec2i o, eng::Vec2i dir, int gz) const;
  void _dano_area(const eng::Dict& rec, const std::vector<eng::Vec2i>& ts, int gz);
  double _poder(const eng::Dict& rec) const;
  int _rolar(const eng::Dict& rec, const std::string& chave, double mult = 1.0) const;
  eng::Color _cor(const eng::Dict& rec) const;
  void _construir_barra();

  std::map<std::string, double> _cd;
  double _gcd = 0.0;
  eng::HBoxContainer* _barra = nullptr;
  std::vector<eng::Button*> _botoes;
  std::string _assinatura;
};
