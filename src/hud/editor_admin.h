#pragma once
// The admin's map editor: tile selection, a square brush, ground, object and spawn palettes,
// undo and redo of whole brush strokes, the eyedropper, the tile inspector and saving the
// changed map files. Every change goes through the map's admin operations.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"

class MapaVesk;
class BotsVida;
class Sfx;

class EditorAdmin {
 public:
  struct Entrada {
    std::string_view rotulo;
    int id;
  };
  static constexpr std::array<Entrada, 9> PALETA_PISO = {{{"Grama", 9043}, {"Terra", 103},
                                                          {"Pedra", 724}, {"Templo", 407},
                                                          {"Agua", 4609}, {"Areia", 4635},
                                                          {"Madeira", 9067}, {"Caverna", 9022},
                                                          {"Rocha", 919}}};
  static constexpr std::array<Entrada, 13> PALETA_OBJETOS = {
      {{"Arvore", 2700}, {"Arbusto", 2739}, {"Par.Pedra", 1025}, {"Par.Tijolo", 6858},
       {"Par.Madeira", 903}, {"Pilar", 3766}, {"Bueiro v", 430}, {"Escada ^", 1386},
       {"Degrau", 1385}, {"Tocha", 2038}, {"Mesa", 1622}, {"Barril", 1772}, {"Cerca", 1516}}};
  static constexpr std::array<Entrada, 9> PALETA_SPAWNS = {
      {{"Rato", 309}, {"Rato de Cripta", 310}, {"Aranha", 305}, {"Lobo", 306}, {"Urso", 308},
       {"Troll", 302}, {"Orc", 303}, {"Esqueleto", 312}, {"Touro de Pedra", 314}}};
  static constexpr std::array<int, 3> PINCEIS = {1, 3, 5};
  static constexpr size_t MAX_HISTORICO = 60;
  static constexpr std::string_view AJUDA =
      "Clique: escolher tile | Alt+Clique: conta-gotas | Ctrl+Z/Ctrl+Y: desfazer/refazer | B: pincel";

  using Avisar = std::function<void(const std::string&)>;

  MapaVesk* mapa = nullptr;
  BotsVida* bots = nullptr;
  Sfx* sfx = nullptr;
  Avisar avisar;
  // Adds a spawn and shows its creature; the bots' runtime spawn unless a test sets it.
  std::function<void(int tipo, eng::Vec3i tile)> criar_spawn;

  bool active = false;
  eng::Vec3i selected_tile{32097, 32219, 7};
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
  // Shown or hidden with admin mode (the cursor box and the panel).
  std::function<void(bool)> mostrar;
  std::function<void(eng::Vec3i, int)> mover_cursor;

  // Texts of the panel: tile label, inspector line, brush button and the palette grid.
  std::string rotulo_tile = "ADMIN | Tile";
  std::string rotulo_inspetor;
  std::string rotulo_pincel = "Pincel 1x1";
  std::vector<std::pair<std::string, int>> grade;

  void setup(MapaVesk& p_mapa, BotsVida* p_bots, Sfx* p_sfx, Avisar p_avisar);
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
  void _editar(const std::function<void(eng::Vec3i)>& op);
  void _aplicar(const Passo& passo, bool depois);
  // Takes the last step off one list, applies its "antes" or "depois" side, puts it on the other.
  bool _mover(std::deque<Passo>& de, std::deque<Passo>& para, bool depois, const char* vazio,
              const char* feito);
  void _som(const char* id, float pitch, float db);
  void _avisar(const std::string& msg);
  void _rebuild_grade();
};
