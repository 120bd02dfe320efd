// Builds the recorded sound set, the shop voices and the music into a data tree:
//   vesk_sons --saida=DIR
// writes DIR/assets/sons/ (the area music and the shop voices), DIR/assets/sons/eleven/ (place
// beds and creature voices) and DIR/assets/sons/musica_eleven/ (tracks and their fight stems).
// Every sound comes from seeded recipes, so running it again gives the same bytes.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "tools/sons/catalogo_sons.h"

namespace {

constexpr unsigned MAX_TRABALHADORES = 4;

// Each file depends on its own entry only, so encoding them side by side changes no byte.
std::vector<std::string> codificar_todos(const std::vector<CatalogoSons::Arquivo>& arquivos) {
  std::vector<std::string> saida(arquivos.size());
  std::atomic<size_t> proximo{0};
  auto trabalhar = [&] {
    for (size_t i = proximo++; i < arquivos.size(); i = proximo++) saida[i] = CatalogoSons::codificar(arquivos[i]);
  };
  std::vector<std::thread> trabalhadores;
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_TRABALHADORES);
  for (unsigned k = 0; k < n; ++k) trabalhadores.emplace_back(trabalhar);
  for (auto& t : trabalhadores) t.join();
  return saida;
}

}  // namespace

int main(int argc, char** argv) {
  eng::Args::set(argc, argv);
  auto saida = eng::Args::value(eng::Args::engine(), "--saida=");
  if (!saida || saida->empty()) {
    eng::print_error("uso: vesk_sons --saida=PASTA (a pasta que recebe assets/sons/)");
    return 2;
  }
  const std::filesystem::path raiz = *saida;
  // The recorded folders are replaced as a whole, so that a file the builder no longer makes
  // goes away.
  std::error_code erro;
  for (const char* pasta : {"assets/sons/eleven", "assets/sons/musica_eleven"})
    std::filesystem::remove_all(raiz / pasta, erro);
  const auto arquivos = CatalogoSons::arquivos();
  const auto oggs = codificar_todos(arquivos);
  size_t bytes = 0;
  for (size_t i = 0; i < arquivos.size(); ++i) {
    const std::filesystem::path destino = raiz / arquivos[i].caminho;
    std::filesystem::create_directories(destino.parent_path(), erro);
    if (oggs[i].empty() || !eng::files::write_text(destino.string(), oggs[i])) {
      eng::print_error("vesk_sons: falha ao gravar " + destino.string());
      return 1;
    }
    bytes += oggs[i].size();
  }
  eng::print_line(eng::format("SONS arquivos=%zu bytes=%zu em %s", arquivos.size(), bytes, raiz.string().c_str()));
  return 0;
}
