#pragma once
// The admin's map editor: tile selection, a square brush, ground, object and spawn palettes,
// undo and redo of whole brush strokes, the eyedropper, the tile inspector and saving the
// changed map files. Every change goes through the map's admin operations. Its cursor box in
// the world and its panel along the bottom of the screen are built once and shown with admin
// mode (editor_admin_painel.cpp).
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "src/world/ids_mapa.h"
#include "src/world/mapa_vesk.h"

namespace eng {
class Button;
class GridContainer;
class Label;
class MeshInstance3D;
class Node;
class Node3D;
class PanelContainer;
class ScrollContainer;
}  // namespace eng
class BotsVida;
class Sfx;

class EditorAdmin {
 public:
  using Entrada = ids_mapa::Entrada;
  static constexpr const auto& PALETA_PISO = ids_mapa::PALETA_PISO;
  static constexpr const auto& PALETA_OBJETOS = ids_mapa::PALETA_OBJETOS;
  static constexpr const auto& PALETA_SPAWNS = ids_mapa::PALETA_SPAWNS;
  static constexpr std::array<int, 3> PINCEIS = {1, 3, 5};
  static constexpr size_t MAX_HISTORICO = 60;
  static constexpr std::string_view AJUDA =
      "Clique: escolher tile | Alt+Clique: conta-gotas | Ctrl+Z/Ctrl+Y: desfazer/refazer | B: pincel";
  struct Aba {
    std::string_view id, rotulo;
  };
  static constexpr std::array<Aba, 3> ABAS = {
      {{"ground", "1. Pintar Piso"}, {"items", "2. Objetos / Paredes"}, {"spawns", "3. Spawns Bichos"}}};
  static constexpr float PAINEL_MARGEM = 10.0f;
  static constexpr float PAINEL_ALTURA = 255.0f;
  static constexpr int COLUNAS = 4;
  static constexpr float VAO = 6.0f;
  static constexpr eng::Vec3 CURSOR_TAMANHO{1.02f, 0.06f, 1.02f};
  static constexpr float CURSOR_ALTURA = 0.04f;
  static constexpr eng::Color COR_CURSOR{1.0f, 0.85f, 0.1f, 0.55f};
  static constexpr eng::Color COR_FUNDO{0.03f, 0.04f, 0.08f, 0.92f};
  static constexpr eng::Color COR_OURO{0.86f, 0.68f, 0.24f};
  static constexpr eng::Color COR_ROTULO{1.0f, 0.9f, 0.62f};
  static constexpr eng::Color COR_INSPETOR{0.7f, 1.0f, 0.7f};
  static constexpr eng::Color COR_AJUDA{0.7f, 0.82f, 1.0f};

  using Avisar = std::function<void(const std::string&)>;

  MapaVesk* mapa = nullptr;
  BotsVida* bots = nullptr;
  Sfx* sfx = nullptr;
  Avisar avisar;
  // Adds a spawn and shows its creature; the bots' runtime spawn unless a test sets it.
  std::function<void(int tipo, eng::Vec3i tile)> criar_spawn;

  bool active = false;
  eng::Vec3i selected_tile = MapaVesk::TEMPLO;
  int pincel = 1;
  int piso_atual = -1;
  std::string aba = "ground";
  struct Passo {
    struct Tile {
      eng::Vec3i tile;
      eng::Dict antes, depois;
    };
    std::vector<Tile> tiles;
  };
  std::deque<Passo> desfazer_lista, refazer_lista;
  std::function<void()> on_mapa_mudou;

  // Texts of the panel: tile label, inspector line, brush button and the palette grid.
  std::string rotulo_tile = "ADMIN | Tile";
  std::string rotulo_inspetor;
  std::string rotulo_pincel = "Pincel 1x1";
  std::vector<std::pair<std::string, int>> grade;

  // Builds the cursor in `mundo` and the panel in `interface` (either may be null), hidden.
  void setup(MapaVesk& p_mapa, BotsVida* p_bots, Sfx* p_sfx, eng::Node3D* mundo, eng::Node* interface,
             Avisar p_avisar);
  bool toggle();
  void select_tile(eng::Vec3i tile);
  std::vector<eng::Vec3i> area_pincel() const;
  void paint_ground(int id);
  void place_item(int id);
  void clear_tile_items();
  void place_spawn(int tipo);
  bool desfazer();
  bool refazer();
  int conta_gotas(eng::Vec3i tile);
  int ciclar_pincel();
  int save_map();
  std::string inspecionar(eng::Vec3i tile);
  // The palette of the tab ("ground", "items" or "spawns"); the grid is rebuilt.
  void mostrar_aba(const std::string& p_aba);
  std::span<const Entrada> paleta() const;
  // What a grid button does on the current tab.
  void aplicar_paleta(int id);
  void refresh_labels();

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  // The cursor box and the panel; null where setup had no world or interface to build them in.
  eng::MeshInstance3D* _cursor = nullptr;
  eng::PanelContainer* _painel = nullptr;
  eng::Label* _lbl_tile = nullptr;
  eng::Label* _lbl_inspetor = nullptr;
  eng::Label* _lbl_ajuda = nullptr;
  eng::Button* _btn_pincel = nullptr;
  std::array<eng::Button*, 3> _btn_abas{};
  eng::ScrollContainer* _rolagem = nullptr;
  eng::GridContainer* _grade_ui = nullptr;

  void _editar(const std::function<void(eng::Vec3i)>& op);
  void _aplicar(const Passo& passo, bool depois);
  // Takes the last step off one list, applies its "antes" or "depois" side, puts it on the other.
  bool _mover(std::deque<Passo>& de, std::deque<Passo>& para, bool depois, const char* vazio,
              const char* feito);
  void _som(const char* id, float pitch, float db);
  void _avisar(const std::string& msg);
  void _rebuild_grade();
  // The view (editor_admin_painel.cpp).
  void _montar_cursor(eng::Node3D* mundo);
  void _montar_painel(eng::Node* interface);
  void _montar_botoes(eng::Node* linha);
  void _montar_abas(eng::Node* coluna);
  void _mostrar(bool on);
  void _mover_cursor();
  void _preencher_grade();
  void _medir_paleta();
  void _mostrar_rotulos();
};
