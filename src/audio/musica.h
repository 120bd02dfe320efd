#pragma once
// Background music that follows the hero's area: one looped file per area, crossfaded, or,
// with the recorded sound set, a library of calm tracks with fight stems, pauses between
// tracks and a fight layer that rises while the hero fights.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream_ogg.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/scene/node.h"
#include "src/audio/vizinhos_som.h"

class Musica : public eng::Node {
 public:
  static constexpr double FADE_S = 2.5;
  static constexpr float SILENCIO_DB = -40.0f;
  static constexpr float MUSICA_DB = -7.0f;
  static constexpr double PAUSA_MIN = 30.0;
  static constexpr double PAUSA_MAX = 90.0;
  static constexpr double LUTA_SOBE_S = 1.5;
  static constexpr double LUTA_DESCE_S = 4.0;
  static constexpr double LUTA_SEM_GOLPE = 7.0;
  static constexpr double FIM_FADE_S = 4.0;
  static constexpr double CHECAR_S = 0.5;
  static constexpr double PAUSA_CORTE_S = 5.0;  // an area change cuts a pause to this

  static const std::map<std::string, std::vector<std::string>> FAIXAS_AREA;

  Musica();

  void setup(MapaSom mapa, std::function<eng::Vec3i()> get_grid);
  std::function<bool()> tem_alvo;
  std::function<int()> hp_heroi;

  std::string area_de(const eng::Vec3i& g) const;
  std::string sortear(const std::string& a);
  void marcar_luta();

  std::string area;
  bool eleven = false;
  std::string faixa;
  std::vector<std::string> historico;
  int trocas = 0;
  bool em_luta = false;
  float luta_db = SILENCIO_DB;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  double _ultimo_golpe = -999.0;
  double _relogio = 0.0;
  double _pausa_t = 0.0;
  int _hp_ant = -1;
  double _checar_t = 0.0;

  eng::AudioStreamPlayer* _a = nullptr;
  eng::AudioStreamPlayer* _b = nullptr;
  eng::AudioStreamPlayer* _luta_a = nullptr;
  eng::AudioStreamPlayer* _luta_b = nullptr;
  eng::AudioStreamPlayer* _ativo = nullptr;
  eng::AudioStreamPlayer* _luta_ativo = nullptr;

  void _process(double delta) override;
  void _trocar_area(const std::string& nova);
  void _trocar_area_eleven(const std::string& nova);
  void _iniciar_faixa(const std::string& f);
  void _passo_luta(double delta);
  void _fade(double delta);
  float _teto() const;
  std::shared_ptr<eng::AudioStreamOggVorbis> _gravada(const std::string& arquivo);
  std::shared_ptr<eng::AudioStreamOggVorbis> _ler(const std::string& caminho);

  MapaSom _mapa;
  std::function<eng::Vec3i()> _get_grid;
  std::map<std::string, std::shared_ptr<eng::AudioStreamOggVorbis>> _cache;
};
