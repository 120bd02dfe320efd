// The catalogue's sources, index and raw meshes.
#include <tuple>

#include "engine/anim/gltf_scene.h"
#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/models/indice_json.h"
#include "src/models/modelos_glb.h"

namespace {

IndiceJson g_indice{ModelosGlb::INDICE};
// Raw meshes by model id; a failed load stays a null entry and is never retried.
std::map<std::string, std::shared_ptr<eng::Mesh>> g_brutas;

std::optional<std::string> minusculas_do_ambiente(const char* nome) {
  auto v = eng::env(nome);
  if (!v) return std::nullopt;
  return eng::to_lower(eng::trim(*v));
}

// The first mesh node of the scene, depth first, with only its first surface.
std::shared_ptr<eng::Mesh> primeira_malha(const eng::GltfScene& cena) {
  const auto& nos = cena.nodes();
  std::vector<int> pilha;
  for (size_t i = nos.size(); i-- > 0;)
    if (nos[i].parent < 0) pilha.push_back(int(i));
  while (!pilha.empty()) {
    int n = pilha.back();
    pilha.pop_back();
    if (nos[size_t(n)].mesh >= 0) {
      const auto& m = cena.meshes()[size_t(nos[size_t(n)].mesh)];
      if (m->surface_count() == 0) return nullptr;
      // glTF vertex colours are linear; the game's vertex-coloured pieces carry sRGB.
      eng::SurfaceArrays a = m->surface_arrays(0);
      for (eng::Color& c : a.colors) c = c.linear_to_srgb();
      auto uma = std::make_shared<eng::ArrayMesh>();
      uma->add_surface(std::move(a), m->surface_material(0));
      return uma;
    }
    for (size_t c = nos.size(); c-- > 0;)
      if (nos[c].parent == n) pilha.push_back(int(c));
  }
  return nullptr;
}

// Where one switch comes from: its two options, whether "--bot" turns it off, its environment
// variable ("procedural" or "glb") and its project setting.
struct Fonte {
  const char* sem;
  const char* com;
  bool bot_desliga;
  const char* ambiente;
  const char* ajuste;
  bool padrao;
};

std::pair<bool, std::string> escolher(const std::vector<std::string>& args, const Fonte& f) {
  if (eng::Args::has_flag(args, f.sem) || eng::Args::has_flag(args, f.com)) return {!eng::Args::has_flag(args, f.sem), "arg"};
  if (f.bot_desliga && eng::Args::has_flag(args, "--bot")) return {false, "bot"};
  if (auto v = minusculas_do_ambiente(f.ambiente); v && (*v == "procedural" || *v == "glb")) return {*v == "glb", "env"};
  return {eng::Settings::get(f.ajuste, f.padrao).to_bool(f.padrao), "projeto"};
}

}  // namespace

void ModelosGlb::configurar(const std::vector<std::string>& args, bool perfil_celular) {
  std::tie(ligado, origem) = escolher(args, {"--sem_glb", "--com_glb", false, "VESK_MODELOS", "vesk/modelos_glb", true});
  celular = perfil_celular;
  _prontas.clear();
  usados.clear();
  eng::print_line(eng::format("MODELOS glb=%s (origem: %s)", ligado ? "on" : "off", origem.c_str()));
  std::tie(personagens, origem_personagens) = escolher(
      args, {"--sem_personagens_glb", "--personagens_glb", true, "VESK_PERSONAGENS", "vesk/personagens_glb", false});
  eng::print_line(eng::format("PERSONAGENS glb=%s (origem: %s)", personagens ? "on" : "off", origem_personagens.c_str()));
}

const eng::Dict& ModelosGlb::indice() { return g_indice.obter(); }

std::string ModelosGlb::categoria(const std::string& id) { return indice().get_dict(id).get_string("categoria"); }

bool ModelosGlb::ativo(const std::string& id) {
  return ligado && !id.empty() && !categoria(id).empty() && malha_bruta(id) != nullptr;
}

std::shared_ptr<eng::Mesh> ModelosGlb::malha_bruta(const std::string& id) {
  if (auto it = g_brutas.find(id); it != g_brutas.end()) return it->second;
  const std::string arquivo = indice().get_dict(id).get_string("arquivo");
  std::shared_ptr<eng::Mesh> malha;
  // Paths come from data: only those that stay inside the data tree are read.
  if (!arquivo.empty() && eng::files::is_safe_relative(arquivo)) {
    if (auto cena = eng::GltfScene::load_file("res://" + arquivo)) malha = primeira_malha(*cena);
  }
  if (!indice().has(id)) return nullptr;  // an index read that failed may be retried later
  g_brutas[id] = malha;
  return malha;
}

int ModelosGlb::carregados() {
  int n = 0;
  for (const auto& [id, m] : g_brutas) n += m ? 1 : 0;
  return n;
}

std::shared_ptr<eng::Mesh> ModelosGlb::pronta(const std::string& chave) {
  auto it = _prontas.find(chave);
  return it == _prontas.end() ? nullptr : it->second;
}

void ModelosGlb::guardar(const std::string& chave, std::shared_ptr<eng::Mesh> m) { _prontas[chave] = std::move(m); }
