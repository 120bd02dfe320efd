#pragma once
// The world's ambient sound around the hero: positional loops on nearby torches, shorelines
// and forges; with the recorded sound set a crossfaded bed for the hero's place and idle
// creature voices; without it, creature growls underground.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream_player.h"
#include "engine/audio/audio_stream_player_3d.h"
#include "engine/scene/node.h"
#include "src/audio/vizinhos_som.h"

class Sfx;

class AmbienteSonoro : public eng::Node {
 public:
  struct TipoEmissor {
    const char* tipo;
    int emissores;
    float db;
    float tamanho_unidade;
    float distancia_max;
    float altura;
    int espacamento;  // least |dx| + |dy| between two emitters of the type
  };
  static constexpr TipoEmissor POR_TIPO[] = {
      {"tocha", 4, -12.0f, 1.2f, 8.0f, 1.2f, 2},
      {"mar", 3, 0.0f, 9.0f, 40.0f, 0.3f, 6},
      {"forja", 2, -3.0f, 3.0f, 22.0f, 0.3f, 2},
  };
  struct Lugar {
    const char* nome;
    eng::Vec3i centro;
    int raio;
  };
  static constexpr Lugar LUGARES[] = {
      {"templo", {32097, 32220, 7}, 6},
      {"taverna", {32112, 32218, 7}, 4},
      {"forja", {32083, 32207, 7}, 4},
      {"torre", {32097, 32199, 7}, 5},
  };
  static constexpr int RAIO = 16;
  static constexpr float AMB_DB = -11.0f;
  static constexpr double AMB_FADE = 3.0;
  static constexpr float AMB_SILENCIO_DB = -60.0f;
  static constexpr eng::Vec3i MINA{32020, 32245, 9};
  static constexpr int MINA_RAIO = 30;  // Chebyshev half-width of the mine region, floors 9 and deeper

  AmbienteSonoro();

  void setup(MapaSom mapa, Sfx& sfx, BichosSom bots, std::function<eng::Vec3i()> heroi_grid);
  std::string lugar_de(const eng::Vec3i& g) const;

  std::map<std::string, int> ativos;
  std::string lugar;
  int trocas_lugar = 0;
  int vozes_bicho = 0;
  int rosnados = 0;

 private:
  friend struct AcessoTeste;

  double _scan_t = 0.0;
  double _lugar_t = 0.0;
  double _voz_t = 4.0;
  double _rosnado_t = 3.0;
  eng::AudioStreamPlayer* _cama_a = nullptr;
  eng::AudioStreamPlayer* _cama_b = nullptr;
  eng::AudioStreamPlayer* _cama_ativa = nullptr;

  void _process(double delta) override;
  void _varrer();
  void _passo_cama(double delta);
  void _vozes(double delta);
  void _rosnar(double delta);
  // Counts a timer down; once it runs out it restarts at U(min_s, max_s) and the nearest
  // creature within raio is looked up: its index, or -1 (also while the timer runs).
  int _bicho_da_vez(double& timer, double delta, double min_s, double max_s, int raio);

  struct Emissor {
    const TipoEmissor* tipo;
    eng::AudioStreamPlayer3D* tocador;  // a child named "%s_%d" (type, index)
  };
  std::vector<Emissor> _emissores;

  MapaSom _mapa;
  Sfx* _sfx = nullptr;
  BichosSom _bots;
  std::function<eng::Vec3i()> _heroi_grid;
};
