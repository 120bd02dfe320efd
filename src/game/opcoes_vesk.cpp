/*
 * Turns the command line and the lines of a flags file into one OpcoesVesk. ler passes each
 * argument to ler_uma, which tries the exact names in FLAGS and then the prefixes in VALORES, and
 * ignores what matches neither. The command line is read first, so for a plain value the flags
 * file has the last word. Options that write files are held inside the user folder when they come
 * from the flags file, and refusals collect in recusas. aplicar_pastas sets the folder roots
 * separately and has to run before ler, because that check depends on the user root.
 */
#include "src/game/opcoes_vesk.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <glm/trigonometric.hpp>
#include <iterator>
#include <map>
#include <string_view>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace {

using Setter = std::function<void(OpcoesVesk&, const std::string&)>;

// Surrounding spaces are trimmed. Text that is not a number gives def, which callers often set to
// the current value so that a bad option changes nothing.
int inteiro(const std::string& v, int def) {
  auto n = eng::parse_int(eng::trim(v));
  return n ? int(*n) : def;
}

float real(const std::string& v, float def) {
  auto n = eng::parse_float(eng::trim(v));
  return n ? float(*n) : def;
}

// Needs exactly three fields, but a field that is not a number counts as 0: "10,x,7" gives (10, 0,
// 7), while "10,7" gives nothing.
std::optional<eng::Vec3i> tile(const std::string& v) {
  auto p = eng::split(v, ',');
  if (p.size() != 3) return std::nullopt;
  return eng::Vec3i(inteiro(p[0], 0), inteiro(p[1], 0), inteiro(p[2], 0));
}

// Bad entries are dropped rather than zeroed, so "3,a,5" gives 3 and 5 and later values move up.
std::vector<int> inteiros(const std::string& v) {
  std::vector<int> r;
  for (const auto& p : eng::split(v, ','))
    if (auto n = eng::parse_int(eng::trim(p))) r.push_back(int(*n));
  return r;
}

// "off" turns the shadow off with a bias of 0. "0.05,1.2" keeps it on with bias 0.05 and normal
// bias 1.2. Without a second field the normal bias stays at its default.
OpcoesVesk::Sombra sombra(const std::string& v) {
  auto p = eng::split(v, ',');
  OpcoesVesk::Sombra s;
  const std::string primeira = eng::trim(p[0]);
  s.ligada = primeira != "off";
  s.bias = s.ligada ? real(primeira, 0.0f) : 0.0f;
  if (p.size() > 1) s.normal_bias = real(p[1], 0.0f);
  return s;
}

// Built on the first call and shared afterwards. Names must match whole. Repeating a flag changes
// nothing, except for --sem_musica, which counts how often it was given.
const std::map<std::string, std::function<void(OpcoesVesk&)>, std::less<>>& FLAGS() {
  static const std::map<std::string, std::function<void(OpcoesVesk&)>, std::less<>> t = {
      {"--bot", [](OpcoesVesk& o) { o.bot = true; }},
      {"--admin", [](OpcoesVesk& o) { o.admin = true; }},
      {"--director", [](OpcoesVesk& o) { o.director = true; }},
      {"--loot", [](OpcoesVesk& o) { o.loot = true; }},
      {"--sem_hud", [](OpcoesVesk& o) { o.sem_hud = true; }},
      {"--auto", [](OpcoesVesk& o) { o.auto_hunt = true; }},
      {"--inv", [](OpcoesVesk& o) { o.inv = true; }},
      {"--perfil_celular", [](OpcoesVesk& o) { o.perfil_celular = true; }},
      {"--medir_desempenho", [](OpcoesVesk& o) { o.medir_desempenho = true; }},
      {"--sem_musica", [](OpcoesVesk& o) { ++o.sem_musica; }},
      {"--rig_cull_back", [](OpcoesVesk& o) { o.rig_cull_back = true; }},
      {"--rig_sem_sombra", [](OpcoesVesk& o) { o.rig_sem_sombra = true; }},
      {"--rig_sem_longe", [](OpcoesVesk& o) { o.rig_sem_longe = true; }},
  };
  return t;
}

// Each prefix ends in "=", which keeps similar names apart: "--foto_quadro=3" does not start with
// "--foto=". The setter receives only the text after the prefix.
const std::vector<std::pair<std::string_view, Setter>>& VALORES() {
  static const std::vector<std::pair<std::string_view, Setter>> t = {
      {"--entrar=", [](OpcoesVesk& o, const std::string& v) { o.entrar = v; }},
      {"--foto=", [](OpcoesVesk& o, const std::string& v) { o.foto = v; }},
      {"--foto_quadro=", [](OpcoesVesk& o, const std::string& v) { o.foto_quadro = inteiro(v, o.foto_quadro); }},
      {"--foto_seq=", [](OpcoesVesk& o, const std::string& v) { o.foto_seq = inteiro(v, o.foto_seq); }},
      {"--foto_magia=", [](OpcoesVesk& o, const std::string& v) { o.foto_magia = v; }},
      {"--magia_em=",
       [](OpcoesVesk& o, const std::string& v) {
         // Appends, so repeating the option adds more frames, whereas --equipar replaces its whole
         // list.
         for (int q : inteiros(v)) o.magia_em.push_back(q);
       }},
      {"--foto_area=", [](OpcoesVesk& o, const std::string& v) { o.foto_area = inteiro(v, o.foto_area); }},
      {"--andar=",
       [](OpcoesVesk& o, const std::string& v) {
         auto p = eng::split(v, ',');
         if (p.size() == 2) o.andar = {inteiro(p[0], 0), inteiro(p[1], 0)};
       }},
      {"--pos=",
       [](OpcoesVesk& o, const std::string& v) {
         auto lido = tile(v);
         if (!lido) return;
         // A negative x clears the position instead of setting it: "--pos=-1,0,0" undoes one given
         // earlier.
         if (lido->x < 0)
           o.pos.reset();
         else
           o.pos = lido;
       }},
      {"--yaw=", [](OpcoesVesk& o, const std::string& v) { o.yaw = glm::radians(real(v, 0.0f)); }},
      {"--pitch=", [](OpcoesVesk& o, const std::string& v) { o.pitch = glm::radians(real(v, 0.0f)); }},
      {"--zoom=",
       [](OpcoesVesk& o, const std::string& v) {
         const float z = real(v, 0.0f);
         // Zero, negative or unreadable values leave the zoom as it was.
         if (z > 0.0f) o.zoom = z;
       }},
      {"--orbita=", [](OpcoesVesk& o, const std::string& v) { o.orbita = glm::radians(real(v, 0.0f)); }},
      {"--voc=", [](OpcoesVesk& o, const std::string& v) { o.voc = v; }},
      {"--outfit=", [](OpcoesVesk& o, const std::string& v) { o.outfit = v; }},
      {"--equipar=", [](OpcoesVesk& o, const std::string& v) { o.equipar = inteiros(v); }},
      {"--abrir_porta=",
       [](OpcoesVesk& o, const std::string& v) {
         if (auto lido = tile(v)) o.abrir_porta = lido;
       }},
      {"--npc=",
       [](OpcoesVesk& o, const std::string& v) {
         // Unlike the options that fall back to 0, an unreadable number leaves this one unset or
         // as it was.
         if (auto n = eng::parse_int(eng::trim(v))) o.npc = int(*n);
       }},
      {"--npc_falas=", [](OpcoesVesk& o, const std::string& v) { o.npc_falas = eng::split(v, ','); }},
      {"--exportar_sons=", [](OpcoesVesk& o, const std::string& v) { o.exportar_sons = v; }},
      {"--save=", [](OpcoesVesk& o, const std::string& v) { o.save = v; }},
      {"--escala_render=",
       [](OpcoesVesk& o, const std::string& v) {
         if (auto n = eng::parse_float(eng::trim(v))) o.escala_render = float(*n);
       }},
      {"--sombra=", [](OpcoesVesk& o, const std::string& v) { o.sombra = sombra(v); }},
  };
  return t;
}

// The options whose value is a place the game writes to.
constexpr std::string_view GRAVAM[] = {"--foto=", "--exportar_sons="};

// A path kept inside the user folder, as an absolute path: "user://a/b", "a/b" (taken from the
// user folder) or an absolute path under it; nothing for any other place.
std::optional<std::string> na_pasta_usuario(const std::string& v) {
  namespace fs = std::filesystem;
  std::string rel = v;
  if (rel.starts_with("user://")) {
    rel.erase(0, 7);
  } else if (fs::path(rel).is_absolute()) {
    // Normalising first resolves ".." inside the path: with the user root at /u, "/u/a/../b"
    // becomes "b", while "/x/y" becomes "../x/y" and is refused below.
    const fs::path dentro = fs::path(rel).lexically_normal().lexically_relative(eng::files::user_root());
    // An empty result means no relative form exists, as between two drives. It is turned into ".."
    // so that the check below refuses it.
    rel = dentro.empty() ? std::string("..") : dentro.string();
  }
  // An empty value is refused too, so "--foto=" in the flags file is reported rather than clearing
  // the option.
  if (rel.empty() || !eng::files::is_safe_relative(rel)) return std::nullopt;
  const std::string absoluto = eng::files::absolute("user://" + rel);
  return absoluto.empty() ? std::nullopt : std::optional<std::string>(absoluto);
}

// do_arquivo tells where the argument came from and matters only for the options in GRAVAM. The
// command line may name any place.
void ler_uma(OpcoesVesk& o, const std::string& a, bool do_arquivo) {
  if (auto f = FLAGS().find(a); f != FLAGS().end()) {
    f->second(o);
    return;
  }
  for (const auto& [prefixo, definir] : VALORES()) {
    if (!a.starts_with(prefixo)) continue;
    std::string valor = a.substr(prefixo.size());
    // Whoever can drop a flags file in the user folder must not make the game write elsewhere.
    if (do_arquivo && std::find(std::begin(GRAVAM), std::end(GRAVAM), prefixo) != std::end(GRAVAM)) {
      auto dentro = na_pasta_usuario(valor);
      if (!dentro) {
        // The option is dropped whole and the reason kept, so a value already set from the command
        // line survives.
        o.recusas.push_back(eng::format("[Opcoes] %s: %s recusada: grava fora da pasta do usuario",
                                        OpcoesVesk::ARQUIVO_FLAGS, a.c_str()));
        return;
      }
      // The setter gets the absolute path, so what is stored is exactly the path that was checked.
      valor = *dentro;
    }
    definir(o, valor);
    return;
  }
}

// An absent option is fine; only one given with a blank value yields an error text. The length
// goes along with each name because a string view need not end in a null character.
std::string pasta_recusada(const std::vector<std::string>& args, std::string_view opcao) {
  auto v = eng::Args::value(args, opcao);
  if (!v || !eng::trim(*v).empty()) return "";
  return eng::format("%.*s: caminho vazio; de uma pasta (%.*sPASTA)", int(opcao.size()), opcao.data(),
                     int(opcao.size()), opcao.data());
}

}  // namespace

OpcoesVesk OpcoesVesk::ler(const std::vector<std::string>& args, const std::vector<std::string>& do_arquivo) {
  OpcoesVesk o;
  for (const std::string& a : args) ler_uma(o, a, false);
  for (const std::string& a : do_arquivo) ler_uma(o, a, true);
  // An unset variable leaves the seed alone. One that is not a whole number leaves it empty and
  // records a refusal.
  if (auto v = eng::env("VESK_SEMENTE")) {
    o.semente = eng::parse_int(*v);
    if (!o.semente) o.recusas.push_back("[Opcoes] VESK_SEMENTE recusada: '" + *v + "' nao e um numero inteiro");
  }
  return o;
}

std::string OpcoesVesk::aplicar_pastas(const std::vector<std::string>& args) {
  // Both options are checked before either is applied, so an error returns with neither root
  // changed.
  for (std::string_view opcao : {"--path=", "--user-dir="})
    if (std::string erro = pasta_recusada(args, opcao); !erro.empty()) return erro;
  if (auto dir = eng::Args::value(args, "--path=")) eng::files::set_res_root(*dir);
  if (auto dir = eng::Args::value(args, "--user-dir=")) eng::files::set_user_root(*dir);
  return "";
}

// Only exactly two parts count: "a,b" gives the pair, while "a" or "a,b,c" gives nothing.
std::optional<std::pair<std::string, std::string>> OpcoesVesk::entrar_partes() const {
  auto p = eng::split(entrar, ',');
  if (entrar.empty() || p.size() != 2) return std::nullopt;
  return std::make_pair(p[0], p[1]);
}
