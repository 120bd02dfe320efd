#pragma once
// Map objects that answer the hero: magic fields that hurt on stepping, readable objects whose
// texts go to a reading window and the console, and stone piles dug open with a shovel into
// holes that close again. The tables come from data files; what it needs of the hero and the
// play screen arrives as function values that the root fills.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "src/world/chunk_key.h"

class MapaVesk;
class EstadoJogador;
class BotsVida;
class CombateFx;
struct BotJogador;

class MundoInterativo {
 public:
  static constexpr std::string_view ITENS_XML = "data/items.xml";
  static constexpr std::string_view LEITURA_JSON = "data/leitura.json";
  static constexpr double PENDENTE_S = 15.0;
  static constexpr std::array<int, 2> PAS = {2554, 240};
  static constexpr int ID_MIN = 1;  // 0 is no item
  static constexpr int ID_MAX = 2000;
  static constexpr double FECHA_PADRAO_S = 60.0;
  static inline const eng::Vec3i NENHUM{0, 0, -99};

  struct Raio {
    eng::Vec3 origem, direcao;
  };
  // Kinds of console line: field damage, condition notices, readings and digging.
  enum class Linha { dano, aviso, olhar };

  // What the root gives of the hero and the play screen. Empty values are skipped.
  struct Vizinhos {
    std::function<eng::Vec3i()> heroi_tile;
    // The HUD's world damage: lowers HP, writes the line, answers whether the hero died.
    std::function<bool(int dano, const std::string& msg)> dano_do_mundo;
    std::function<void(const std::string& causa)> morrer;
    // Console line of a kind; field lines go to the Server Log, readings and digging also show
    // in Default.
    std::function<void(const std::string& texto, Linha tipo)> console;
    std::function<void(const std::string& texto)> toast;
    std::function<void(const std::string& texto, eng::Color cor)> numero_heroi;
    std::function<void()> nuvem_veneno_heroi;
    std::function<bool()> tem_caminho;
    std::function<void(const std::vector<eng::Vec2i>&)> definir_caminho;
    std::function<void()> alvo_limpar;
    std::function<void(eng::Vec3i)> rota_longa;
    std::function<void(eng::Vec3i)> usar_tile;
    // Turn toward the tile, attack gesture, earth burst and the "crate" sound.
    std::function<void(eng::Vec3i)> efeito_cavar;
    std::function<void(const std::string& titulo, const std::string& texto)> abrir_leitura;
    std::function<void()> fechar_leitura;
    std::function<Raio(eng::Vec2 tela)> raio_tela;
    std::function<bool(eng::Vec3i)> tem_bau;
    std::function<void(eng::Color)> cor_campos;
  };

  MapaVesk* mapa = nullptr;
  EstadoJogador* estado = nullptr;
  Vizinhos viz;

  std::unordered_map<int64_t, eng::Dict> campos;
  std::unordered_map<std::string, std::string> textos;
  std::unordered_map<int64_t, std::string> padrao;
  std::set<int64_t> de_longe;
  std::unordered_map<int64_t, int64_t> pilhas;
  std::unordered_map<int64_t, double> fecha_s;

  std::map<std::string, int> stats{
      {"pisadas", 0}, {"dano_heroi", 0}, {"dano_bots", 0}, {"bots_feridos", 0}, {"leituras", 0}};
  std::string ultimo_texto, ultima_msg, ultima_pa;

  struct Buraco {
    double t = 0.0;
    int64_t pilha = 0;
  };
  std::unordered_map<eng::Vec3i, Buraco, TileHash> abertos;

  // Reads the three tables, hands the fields to the map and the step hook to the bots.
  void setup(MapaVesk& p_mapa, EstadoJogador* p_estado, const eng::Dict& buracos_pa,
             BotsVida* bots = nullptr);
  bool carregar_itens(std::string_view caminho);
  bool carregar_leitura(std::string_view caminho);
  void carregar_buracos(const eng::Dict& buracos_pa);

  eng::Dict campo_def(int64_t id) const;
  std::string descricao_campo(int64_t id) const;
  static eng::Color cor_tipo(const std::string& tipo);
  static std::string nome_tipo(const std::string& tipo);

  int pisou_heroi(eng::Vec3i tile);
  void bot_pisou(BotJogador& bp, BotsVida* bots = nullptr);

  int legivel_em(eng::Vec3i tile);
  bool le_de_longe(int64_t id) const;
  std::string texto_em(eng::Vec3i tile);
  eng::Vec3i legivel_clicado(eng::Vec2 tela);
  std::string ler(eng::Vec3i tile);
  bool leitura_aberta() const { return _leitura_aberta; }
  void fechar_leitura();

  bool e_pilha(eng::Vec3i tile);
  bool tem_pa() const;
  eng::Vec3i pilha_perto(eng::Vec3i tile);
  std::string cavar(eng::Vec3i tile);
  void usar_pilha(eng::Vec3i tile);
  eng::Vec3i pilha_clicada(eng::Vec2 tela);
  void fechar_buraco(eng::Vec3i tile);

  void tick(double delta);

  // Digits of a number as the items file writes it, saturated to the int range.
  static int64_t numero(std::string_view texto);

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  eng::Vec3i _pendente = NENHUM;
  double _pendente_t = 0.0;
  eng::Vec3i _cavar_pendente = NENHUM;
  double _cavar_t = 0.0;
  bool _leitura_aberta = false;
  double _pisca_t = 0.0;

  void _tick_pendente(double delta);
  void _tick_buracos(double delta);
  bool _perto(eng::Vec3i tile) const;
  // Walk next to the tile; false when no path is there.
  bool _andar_ate(eng::Vec3i tile);
  std::optional<eng::Vec3i> _tile_sob_raio(eng::Vec2 tela, double altura);
};
