#pragma once
// The one sound-effect service: a catalogue from sound id to a stream or its variations, built
// once when the node enters the scene, played without position or at a world position under
// sound groups with priorities, voice limits, distance cut-offs and voice stealing. It also
// picks the synthesised or the recorded sound set and exports the synthesised sounds.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_stream_ogg.h"
#include "engine/audio/audio_stream_pcm.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/audio_stream_player_3d.h"
#include "engine/scene/node.h"
#include "engine/scene/node3d.h"
#include "engine/scene/object.h"
#include "src/world/perfil_jogo.h"

class Sfx : public eng::Node {
 public:
  struct Grupo {
    const char* nome;
    int prioridade;
    int max;
    float distancia;
  };
  struct Mix {
    const char* id;
    float db;
  };

  static constexpr float MIX_VOZ = -3.0f;
  static constexpr float ALVO_SFX = -12.0f;
  static constexpr float ALVO_AMBIENTE = -18.0f;
  static constexpr int N_VARIACOES = 8;
  static constexpr std::array<const char*, 4> MATERIAIS_GOLPE = {"metal", "madeira", "osso", "carne"};
  static constexpr std::array<const char*, 6> MATERIAIS_PASSO = {"grass", "stone", "marble",
                                                                 "wood",  "cave",  "water"};
  static constexpr double PASSO_MIN_S = 0.3;
  static constexpr float PASSO_OUTRO_DB = -9.0f;
  static constexpr float PASSO_OUTRO_DIST = 10.0f;
  static constexpr int N_PLAYERS = 16;
  static constexpr int N_PLAYERS_3D = 14;
  static constexpr float TAMANHO_UNIDADE_3D = 6.0f;
  static constexpr float HEROI_PERTO = 2.5f;  // closer than this a sound counts as the hero's

  static constexpr Mix MIX[] = {
      {"jump", -7},         {"ploc", -6},        {"land", -9},         {"swish", -11},
      {"note", -7},         {"chime", -2},       {"candy", -3},        {"crate", -4},
      {"sparkle", -7},      {"spin", -5},        {"spring", -3},       {"stomp", -3},
      {"bonk", -2},         {"die", 0},          {"check", -1},        {"win", 0},
      {"coin", -2},         {"party", -2},       {"turbo", -1},        {"turbo_fim", -3},
      {"lingua_sogra", -2}, {"abertura", 0},     {"bling", -4},        {"inim_abelha", -4},
      {"inim_formiga", -4}, {"inim_slime", -3},  {"passo", -17},
  };
  static constexpr Grupo GRUPOS[] = {
      {"heroi", 5, 6, 30.0f},
      {"golpe", 4, 6, 25.0f},
      {"monstro", 3, 3, 20.0f},
      {"passo", 2, 4, PASSO_OUTRO_DIST},
      {"ambiente", 1, 4, 22.0f},
  };

  Sfx();

  // Switches shared by every instance.
  static inline bool mudo = false;
  static inline bool eleven = false;
  // Set by the root before the sound enters the scene.
  PerfilJogo perfil;

  eng::Ref<eng::Node3D> ouvido;
  // Where the viewport's active 3D camera is, the listener's stand-in; unset or empty: none.
  std::function<std::optional<eng::Vec3>()> posicao_camera;
  std::map<std::string, std::shared_ptr<eng::AudioStreamOggVorbis>> amb_eleven;
  std::map<std::string, std::shared_ptr<eng::AudioStreamPCM>> loops;
  int bichos_eleven = 0;
  std::map<std::string, int> tocados;
  std::map<std::string, int> negados;
  int roubos = 0;
  int passos_outros = 0;
  int passos_outros_max = 0;
  int passos_pe = 0;

  void play(const std::string& id, float pitch = -1.0f, float volume_db = 0.0f);
  bool play_3d(const std::string& id, const eng::Vec3& pos, float volume_db = 0.0f, float pitch = -1.0f,
               const std::string& grupo = "");
  void golpe(const std::string& material, const eng::Vec3& pos, bool critico);
  void passo(const std::string& material, const eng::Vec3& pos);
  void passo_pe(const std::string& material, const eng::Vec3& pos, bool correndo);
  bool passo_outro(const std::string& material, const eng::Vec3& pos);
  bool bicho(int tipo, const std::string& evento, const eng::Vec3& pos, float volume_db = 0.0f);
  int carregar_eleven();
  static bool escolher_sons(const std::vector<std::string>& args);
  // Files written; `exportar_falhas` counts those that could not be written.
  int exportar(const std::string& pasta);
  int exportar_falhas = 0;
  // The sound export of the command line: writes, prints the result line, answers the exit status.
  int exportar_sons(const std::string& pasta);
  static std::string grupo_de(std::string_view id);
  // The project's buses: "Musica", "Sfx", "Voz" and "Ambiente" under Master, a hard limiter at
  // -1 dB first on Master and a compressor first on "Musica" keyed by "Voz", so voices duck music.
  static void configurar_barramentos();
  static const Grupo* grupo(std::string_view nome);
  static float mix_db(std::string_view id, float ausente);

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  std::map<std::string, uint64_t> _som_quadro;
  double _passo_heroi_t = -9.0;
  std::map<std::string, std::vector<int>> _recentes;
  int _sortear(const std::string& id, int total);

  // Catalogue, in the order ids entered it.
  struct Entrada {
    std::vector<std::shared_ptr<eng::AudioStream>> fluxos;
    bool lista = false;  // variations, drawn by _sortear
  };
  std::map<std::string, Entrada, std::less<>> _streams;
  std::vector<std::string> _ordem;
  std::vector<eng::AudioStreamPlayer*> _players;
  std::vector<eng::AudioStreamPlayer3D*> _players_3d;

  void _ready() override;
  void _montar_catalogo();
  void _por(const std::string& id, Entrada e);
  std::vector<std::shared_ptr<eng::AudioStream>> _variacoes(const std::string& base);
  void _gerar_sintese();
  std::shared_ptr<eng::AudioStream> _escolher_stream(const std::string& id);
  bool _tem_stream(const std::string& id) const;
  eng::Vec3 _pos_ouvido() const;
  uint64_t _quadro() const;
  bool _negar(const std::string& grupo);
  bool _passo_liberado();
  static std::string _material_passo(const std::string& material);

  // The interface tones, in catalogue order.
  struct Tom;
  static const std::vector<Tom>& _tons();

  // Interface tone generators: 16-bit PCM written straight, without normalisation.
  static std::shared_ptr<eng::AudioStreamPCM> _tone(float f0, float f1, float dur, float noise);
  static std::shared_ptr<eng::AudioStreamPCM> _pop(float f0, float f1, float dur, float noise, float vol);
  static std::shared_ptr<eng::AudioStreamPCM> _bell(const std::vector<float>& freqs, float dur, float vol);
  static std::shared_ptr<eng::AudioStreamPCM> _bling(float f);
  static std::shared_ptr<eng::AudioStreamPCM> _zumbido(float f0, float f1, float dur);
  static std::string _grupo_do(const eng::AudioStreamPlayer3D& p);
};
