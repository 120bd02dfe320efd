#pragma once
// The root's command-line options, read from one argument list: a flag matches exactly, a
// value option by its prefix up to "="; the later of two wins, except the spell frames and
// "--sem_musica", which add up. Unknown arguments are ignored; a number that does not read
// keeps the default. The flags file's lines come after the command line.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math_types.h"

struct OpcoesVesk {
  bool bot = false;
  std::string entrar;  // "nick,class" as given, "" for none
  bool admin = false;
  bool director = false;
  std::string foto;
  int foto_quadro = 40;
  int foto_seq = 0;
  std::string foto_magia;
  std::vector<int> magia_em;
  int foto_area = 0;
  bool loot = false;
  eng::Vec2i andar{0, 0};
  std::optional<eng::Vec3i> pos;
  std::optional<float> yaw, pitch;  // radians
  std::optional<float> zoom;
  float orbita = 0.0f;  // radians per second
  bool sem_hud = false;
  bool auto_hunt = false;
  std::string voc;
  std::string outfit;
  std::vector<int> equipar;
  bool inv = false;
  std::optional<eng::Vec3i> abrir_porta;
  std::optional<int> npc;
  std::vector<std::string> npc_falas{"job", "trade"};
  std::optional<std::string> exportar_sons;
  std::optional<std::string> save;
  bool perfil_celular = false;
  bool medir_desempenho = false;
  int sem_musica = 0;  // how many times given
  bool rig_cull_back = false;
  bool rig_sem_sombra = false;
  bool rig_sem_longe = false;
  std::optional<float> escala_render;
  // "--sombra=": shadows off, bias, and the normal bias when given.
  struct Sombra {
    bool ligada = true;
    float bias = 0.0f;
    std::optional<float> normal_bias;
  };
  std::optional<Sombra> sombra;
  // "VESK_SEMENTE" from the environment: the seed of a self-verification run's generators.
  std::optional<int64_t> semente;

  // Lines that refused an option, to be shown before start-up goes on without it.
  std::vector<std::string> recusas;

  static constexpr const char* ARQUIVO_FLAGS = "user://diag.txt";
  // `args` from the command line, then `do_arquivo`, the option lines of the flags file: from
  // there, an option that writes files keeps to the user folder (a relative path is taken from
  // it) or is refused with a line in `recusas`.
  static OpcoesVesk ler(const std::vector<std::string>& args, const std::vector<std::string>& do_arquivo = {});
  // Sets the data and user folders of "--path=" and "--user-dir=" in the engine arguments;
  // "" when done, else the line that refuses an empty one (nothing is set then).
  static std::string aplicar_pastas(const std::vector<std::string>& args);
  // "nick,class" split in two, or nothing.
  std::optional<std::pair<std::string, std::string>> entrar_partes() const;
};
